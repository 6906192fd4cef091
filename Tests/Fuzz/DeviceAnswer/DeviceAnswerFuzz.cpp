#include "DeviceAnswer.h"
#include "FuzzSupport.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

// Any bytes at all as one answer line of a device (without its line end), and the text of an "OK" answer as each kind
// of number a field holds. A number that is taken fits its field: a whole int, a finite float, a finite flag.

namespace
{
	using norvo::detail::DeviceNumberCheck;
	using norvo::detail::DeviceNumberKind;

	void CheckNumber(const std::string& Text, DeviceNumberKind Kind)
	{
		double Value = -12345.0;
		const DeviceNumberCheck Check = norvo::detail::parseDeviceNumber(Text.data(), Text.size(), Kind, Value);
		NorvoFuzz::Check(norvo::detail::describeDeviceNumberCheck(Check) != nullptr, TEXT("a number check has no words"));
		if (Check != DeviceNumberCheck::Valid)
		{
			NorvoFuzz::Check(Value == -12345.0, TEXT("a refused number still changed the value"));
			return;
		}
		NorvoFuzz::Check(std::isfinite(Value), TEXT("a taken number is not finite"));
		switch (Kind)
		{
			case DeviceNumberKind::Integer:
				NorvoFuzz::Check(Value >= (double)INT_MIN && Value <= (double)INT_MAX && Value == std::trunc(Value),
					TEXT("a taken whole number does not fit an int"));
				NorvoFuzz::Check((double)(int)Value == Value, TEXT("a taken whole number changes as an int"));
				break;
			case DeviceNumberKind::Float:
				NorvoFuzz::Check(std::isfinite((float)Value), TEXT("a taken number is not finite as a float"));
				break;
			case DeviceNumberKind::Flag:
				break;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const char* Line = reinterpret_cast<const char*>(Data);
	const norvo::detail::DeviceAnswer Answer = norvo::detail::parseDeviceAnswer(Line, Size);
	switch (Answer.Result)
	{
		case norvo::detail::DeviceAnswer::Kind::Ok:
			NorvoFuzz::Check(Size >= 2 && std::memcmp(Line, "OK", 2) == 0, TEXT("an answer without OK was taken"));
			NorvoFuzz::Check(Answer.Text.size() == (Size > 2 ? Size - 3 : 0), TEXT("an OK answer's text is not the rest of its line"));
			break;
		case norvo::detail::DeviceAnswer::Kind::Refused:
			NorvoFuzz::Check(Size >= 4 && std::memcmp(Line, "ERR ", 4) == 0, TEXT("an answer without ERR was refused"));
			break;
		case norvo::detail::DeviceAnswer::Kind::NotUnderstood:
			NorvoFuzz::Check(Answer.Text.empty(), TEXT("an answer not understood still has a text"));
			break;
	}
	const std::string Text = Answer.Result == norvo::detail::DeviceAnswer::Kind::Ok ? Answer.Text : std::string(Line, Size);
	CheckNumber(Text, DeviceNumberKind::Integer);
	CheckNumber(Text, DeviceNumberKind::Float);
	CheckNumber(Text, DeviceNumberKind::Flag);
	return 0;
}
