#pragma once

#include <stddef.h>
#include <stdint.h>

namespace norvo
{
namespace detail
{

/** The prefix of every multi-engine datagram, its wire format's version included. */
constexpr const char* ServerWirePrefix = "NVPS1 ";
/** The longest datagram the server takes; longer ones are dropped whole, never cut short. */
constexpr size_t MaxServerDatagram = 512;

struct ServerCommand
{
	enum class Kind
	{
		Play,
		Stop,
		StartRecord,
		StopRecord,
		TimecodeQuery,
		SelectCamera,
		SelectLevel,
		TriggerAnimation,
		TriggerCustom,
		TriggerCustomEight,
		TriggerCustomInt,
	};

	Kind Command = Kind::Play;
	/** The argument of the commands that take a number, within the range its command allows. */
	int64_t Number = 0;
	/** The argument of `TriggerCustomEight`. */
	uint64_t Wide = 0;
};

/**
 * Decodes one datagram of another engine: "NVPS1 <command>" or "NVPS1 <command> <decimal argument>", nothing else.
 * False for an unknown command, a missing, malformed or out-of-range argument, an argument where none belongs, and
 * anything longer than `MaxServerDatagram`: a guess could cut to the wrong camera. Takes the datagram's bytes as they
 * came.
 */
bool decodeServerDatagram(const char* data, size_t size, ServerCommand& command);

} // namespace detail
} // namespace norvo
