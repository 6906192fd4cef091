/*
 * Passes each fuzz input to decodeServerDatagram and checks only the inputs that decode. It first
 * requires the datagram to be within the length limit and to start with the wire prefix. It then
 * looks up the decoded kind in Names and checks any argument against that row's bounds. Last, it
 * rebuilds the command as prefix, name and decimal argument, decodes that text again and requires
 * the same kind, Number and Wide. Names is the only map from a kind to its text and bounds, so a
 * kind the decoder can return but the table lacks fails the run.
 */
#include "FuzzSupport.h"
#include "ServerDatagram.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

// Any bytes at all as one datagram from a configured engine. What decodes is a command the server can carry out: its
// argument within its command's range, and the command written back in plain decimal decodes as the same command.

namespace
{
	using norvo::detail::ServerCommand;

	// One row per command kind: the name written after the wire prefix, whether a space and a
	// decimal argument follow it, and the inclusive bounds that Number must fall in.
	struct FCommandName
	{
		ServerCommand::Kind Kind;
		const char* Name;
		bool bHasArgument;
		int64_t Minimum;
		int64_t Maximum;
	};

	const FCommandName Names[] = {
		{ServerCommand::Kind::Play, "play", false, 0, 0},
		{ServerCommand::Kind::Stop, "stop", false, 0, 0},
		{ServerCommand::Kind::StartRecord, "startRecord", false, 0, 0},
		{ServerCommand::Kind::StopRecord, "stopRecord", false, 0, 0},
		{ServerCommand::Kind::TimecodeQuery, "timecode?", false, 0, 0},
		{ServerCommand::Kind::SelectCamera, "selectCamera", true, INT32_MIN, INT32_MAX},
		{ServerCommand::Kind::SelectLevel, "selectLevel", true, INT32_MIN, INT32_MAX},
		{ServerCommand::Kind::TriggerAnimation, "triggerAnimation", true, 0, 255},
		{ServerCommand::Kind::TriggerCustom, "triggerCustom", true, 0, 255},
		{ServerCommand::Kind::TriggerCustomEight, "triggerCustomEight", true, 0, 0},
		{ServerCommand::Kind::TriggerCustomInt, "triggerCustomInt", true, INT32_MIN, INT32_MAX},
	};

	// Linear search that returns the first row with this kind, or null so the caller's check can
	// report a kind with no row.
	const FCommandName* Find(ServerCommand::Kind Kind)
	{
		for (const FCommandName& Name : Names)
		{
			if (Name.Kind == Kind)
			{
				return &Name;
			}
		}
		return nullptr;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ServerCommand Command;
	if (!norvo::detail::decodeServerDatagram(reinterpret_cast<const char*>(Data), Size, Command))
	{
		return 0;
	}
	NorvoFuzz::Check(Size <= norvo::detail::MaxServerDatagram, TEXT("a datagram longer than the limit was decoded"));
	NorvoFuzz::Check(Size >= std::strlen(norvo::detail::ServerWirePrefix) && std::memcmp(Data, norvo::detail::ServerWirePrefix, std::strlen(norvo::detail::ServerWirePrefix)) == 0,
		TEXT("a datagram without the wire prefix was decoded"));
	const FCommandName* Name = Find(Command.Command);
	NorvoFuzz::Check(Name != nullptr, TEXT("a datagram decoded as no known command"));

	std::string Canonical = std::string(norvo::detail::ServerWirePrefix) + Name->Name;
	// The buffer fits a space, a sign and the 20 digits of the widest 64-bit value. A command
	// without an argument leaves it empty, so appending it adds nothing.
	char Argument[32] = {};
	// TriggerCustomEight is tested first because its argument is the unsigned Wide field, printed
	// with PRIu64; its row's 0 to 0 bounds are therefore never checked against Number.
	if (Command.Command == ServerCommand::Kind::TriggerCustomEight)
	{
		std::snprintf(Argument, sizeof(Argument), " %" PRIu64, Command.Wide);
	}
	else if (Name->bHasArgument)
	{
		NorvoFuzz::Check(Command.Number >= Name->Minimum && Command.Number <= Name->Maximum, TEXT("a command's argument is outside its range"));
		std::snprintf(Argument, sizeof(Argument), " %" PRId64, Command.Number);
	}
	Canonical += Argument;
	ServerCommand Again;
	NorvoFuzz::Check(norvo::detail::decodeServerDatagram(Canonical.data(), Canonical.size(), Again) && Again.Command == Command.Command
			&& Again.Number == Command.Number && Again.Wide == Command.Wide,
		TEXT("a decoded command does not decode the same from its plain text"));
	return 0;
}
