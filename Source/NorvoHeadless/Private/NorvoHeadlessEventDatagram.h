#pragma once

#include "CoreMinimal.h"

/** The bytes of one UDP event: the condensed JSON text {"event": <name>, "data": <object>} in UTF-8. */
struct NORVOHEADLESS_API FNorvoHeadlessEventDatagram
{
	/** The most a UDP datagram over IPv4 carries. */
	static constexpr int32 MaxBytes = 65507;

	enum class EResult : uint8
	{
		Built,
		/** Data is not one JSON object. */
		DataNotAnObject,
		/** The event does not fit in one datagram. */
		TooLarge,
		/** Data's objects and arrays nest deeper than an event's may. */
		TooDeep,
	};

	/**
	 * Builds the datagram of Event with Data, a JSON object as text, re-written in condensed form. Data is the caller's:
	 * text longer than a datagram, or nested deeper than NorvoRemoteInput::MaxJsonDepth, is refused before it is read.
	 */
	static EResult Build(const FString& Event, const FString& Data, TArray<uint8>& OutBytes);
};
