#include "DeviceAnswer.h"

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace norvo
{
namespace detail
{

DeviceAnswer parseDeviceAnswer(const char* data, size_t size)
{
	DeviceAnswer answer;
	const std::string line(data, size);
	if (line == "OK")
	{
		answer.Result = DeviceAnswer::Kind::Ok;
	}
	else if (line.compare(0, 3, "OK ") == 0)
	{
		answer.Result = DeviceAnswer::Kind::Ok;
		answer.Text = line.substr(3);
	}
	else if (line.compare(0, 4, "ERR ") == 0)
	{
		answer.Result = DeviceAnswer::Kind::Refused;
		answer.Text = line.substr(4);
	}
	return answer;
}

DeviceNumberCheck parseDeviceNumber(const char* data, size_t size, DeviceNumberKind kind, double& value)
{
	// A number of a device is short; the length bound keeps a flood of digits from costing more than a line.
	const std::string text(data, size);
	if (size == 0 || size > 64 || strspn(text.c_str(), "0123456789+-.eE") != size)
	{
		return DeviceNumberCheck::NotANumber;
	}
	char* end = nullptr;
	errno = 0;
	const double parsed = strtod(text.c_str(), &end);
	if (end != text.c_str() + text.size())
	{
		return DeviceNumberCheck::NotANumber;
	}
	// Too large for a double is out of range whatever the field; too small to tell from zero is zero.
	if (!isfinite(parsed) || (errno == ERANGE && fabs(parsed) > 1.0))
	{
		return DeviceNumberCheck::OutOfRange;
	}
	switch (kind)
	{
		case DeviceNumberKind::Integer:
			if (parsed != trunc(parsed))
			{
				return DeviceNumberCheck::NotWhole;
			}
			if (parsed < static_cast<double>(INT_MIN) || parsed > static_cast<double>(INT_MAX))
			{
				return DeviceNumberCheck::OutOfRange;
			}
			break;
		case DeviceNumberKind::Float:
			if (fabs(parsed) > static_cast<double>(FLT_MAX))
			{
				return DeviceNumberCheck::OutOfRange;
			}
			break;
		case DeviceNumberKind::Flag:
			break;
	}
	value = parsed;
	return DeviceNumberCheck::Valid;
}

const char* describeDeviceNumberCheck(DeviceNumberCheck check)
{
	switch (check)
	{
		case DeviceNumberCheck::Valid:
			return "is a number";
		case DeviceNumberCheck::NotANumber:
			return "is not a number";
		case DeviceNumberCheck::NotWhole:
			return "is not a whole number";
		case DeviceNumberCheck::OutOfRange:
			return "is out of range";
	}
	return "is not understood";
}

} // namespace detail
} // namespace norvo
