/*
 * Turns one multi-engine datagram into a ServerCommand. It checks the wire prefix, splits the rest
 * at the first space into a name and an argument, and looks the name up in a fixed table. The
 * table says whether each command takes an argument and which range it allows. parseInRange checks
 * those numbers through parseDecimal, while triggerCustomEight reads a full unsigned 64-bit value
 * through parseDecimal directly.
 */
#include "ServerDatagram.h"

#include <string.h>

#include <string>

namespace norvo
{
namespace detail
{

namespace
{
/** Plain decimal: an optional "-" (when negatives are allowed) and 1 to 20 digits, nothing around them. */
bool parseDecimal(const std::string& text, bool bSigned, bool& bNegative, uint64_t& magnitude)
{
	size_t index = 0;
	// When negatives are not allowed, a leading "-" is left in place and later fails as a
	// non-digit.
	bNegative = bSigned && !text.empty() && text[0] == '-';
	if (bNegative)
	{
		index = 1;
	}
	const size_t digits = text.size() - index;
	// UINT64_MAX has 20 digits, so this caps the loop; longer text is refused before any digit is
	// read.
	if (digits == 0 || digits > 20)
	{
		return false;
	}
	magnitude = 0;
	for (; index < text.size(); ++index)
	{
		const char character = text[index];
		if (character < '0' || character > '9')
		{
			return false;
		}
		const uint64_t digit = static_cast<uint64_t>(character - '0');
		// Checked before multiplying: magnitude*10+digit fits only when magnitude <=
		// (UINT64_MAX-digit)/10, so "99999999999999999999" is refused.
		if (magnitude > (UINT64_MAX - digit) / 10)
		{
			return false;
		}
		magnitude = magnitude * 10 + digit;
	}
	return true;
}

bool parseInRange(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value)
{
	bool bNegative = false;
	uint64_t magnitude = 0;
	if (!parseDecimal(text, minimum < 0, bNegative, magnitude))
	{
		return false;
	}
	// Every range used here lies within int32, so a magnitude past 2^31 is out of it whatever the sign.
	if (magnitude > (static_cast<uint64_t>(1) << 31))
	{
		return false;
	}
	// Magnitude is at most 2^31 here, so neither the conversion nor the negation can overflow
	// int64.
	const int64_t parsed = bNegative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
	if (parsed < minimum || parsed > maximum)
	{
		return false;
	}
	value = parsed;
	return true;
}

struct NamedCommand
{
	const char* Name;
	ServerCommand::Kind Kind;
	bool bHasArgument;
	int64_t Minimum;
	int64_t Maximum;
};

// The range of triggerCustomEight is never read; its argument is parsed on its own below.
const NamedCommand Commands[] = {
	{"play", ServerCommand::Kind::Play, false, 0, 0},
	{"stop", ServerCommand::Kind::Stop, false, 0, 0},
	{"startRecord", ServerCommand::Kind::StartRecord, false, 0, 0},
	{"stopRecord", ServerCommand::Kind::StopRecord, false, 0, 0},
	{"timecode?", ServerCommand::Kind::TimecodeQuery, false, 0, 0},
	{"selectCamera", ServerCommand::Kind::SelectCamera, true, INT32_MIN, INT32_MAX},
	{"selectLevel", ServerCommand::Kind::SelectLevel, true, INT32_MIN, INT32_MAX},
	{"triggerAnimation", ServerCommand::Kind::TriggerAnimation, true, 0, 255},
	{"triggerCustom", ServerCommand::Kind::TriggerCustom, true, 0, 255},
	{"triggerCustomEight", ServerCommand::Kind::TriggerCustomEight, true, 0, 0},
	{"triggerCustomInt", ServerCommand::Kind::TriggerCustomInt, true, INT32_MIN, INT32_MAX},
};
}

bool decodeServerDatagram(const char* data, size_t size, ServerCommand& command)
{
	const size_t prefixLength = strlen(ServerWirePrefix);
	// The length is checked before memcmp, so a datagram shorter than the prefix is never read
	// past its end.
	if (size > MaxServerDatagram || size < prefixLength || memcmp(data, ServerWirePrefix, prefixLength) != 0)
	{
		return false;
	}
	const std::string body(data + prefixLength, size - prefixLength);
	// Only the first space splits. "selectCamera 3 4" gives the argument "3 4", which fails as a
	// non-digit. "play " gives an empty argument where none belongs and fails.
	const size_t space = body.find(' ');
	const std::string name = body.substr(0, space);
	const bool bHasArgument = space != std::string::npos;
	const std::string argument = bHasArgument ? body.substr(space + 1) : std::string();
	// Names are matched whole and case-sensitively; an unknown name falls through to false.
	for (const NamedCommand& candidate : Commands)
	{
		if (name != candidate.Name)
		{
			continue;
		}
		if (bHasArgument != candidate.bHasArgument)
		{
			return false;
		}
		ServerCommand decoded;
		decoded.Command = candidate.Kind;
		// This argument takes the whole unsigned 64-bit range, so it bypasses the int32-bound
		// parseInRange, and a minus sign is refused.
		if (candidate.Kind == ServerCommand::Kind::TriggerCustomEight)
		{
			bool bNegative = false;
			if (!parseDecimal(argument, false, bNegative, decoded.Wide))
			{
				return false;
			}
		}
		else if (bHasArgument && !parseInRange(argument, candidate.Minimum, candidate.Maximum, decoded.Number))
		{
			return false;
		}
		// The output is written only on success; a failed decode leaves the caller's command as it
		// was.
		command = decoded;
		return true;
	}
	return false;
}

} // namespace detail
} // namespace norvo
