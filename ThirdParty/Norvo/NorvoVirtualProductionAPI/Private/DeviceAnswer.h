#pragma once

#include <stddef.h>

#include <string>

namespace norvo
{
namespace detail
{

/**
 * A Kynmar's answer line, without its line end: "OK", "OK <text>" or "ERR <reason>". Anything else is not understood.
 * Reads bytes exactly as they came off the wire.
 */
struct DeviceAnswer
{
	enum class Kind
	{
		Ok,
		Refused,
		NotUnderstood,
	};

	Kind Result = Kind::NotUnderstood;
	/** The text after "OK " or the reason after "ERR ". */
	std::string Text;
};

DeviceAnswer parseDeviceAnswer(const char* data, size_t size);

/** How a field's number must look to be taken. */
enum class DeviceNumberKind
{
	/** A whole number within the range of int. */
	Integer,
	/** A number within the range of float. */
	Float,
	/** Any finite number; not 0 means true. */
	Flag,
};

enum class DeviceNumberCheck
{
	Valid,
	NotANumber,
	NotWhole,
	OutOfRange,
};

/**
 * A device's number in decimal (digits, sign, point, exponent; no blanks, no "inf" or "nan"). A value the field's type
 * cannot hold is refused rather than clamped: a clamped status or timecode offset would look like a real reading.
 * `value` is set only when the result is `Valid`, and is then exactly representable in the field's type.
 */
DeviceNumberCheck parseDeviceNumber(const char* data, size_t size, DeviceNumberKind kind, double& value);

/** The words of a refused number, for an error text: "is not a number", "is out of range", ... */
const char* describeDeviceNumberCheck(DeviceNumberCheck check);

} // namespace detail
} // namespace norvo
