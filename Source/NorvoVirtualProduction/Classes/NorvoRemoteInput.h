#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"

/**
 * Bounds on what callers and peers hand the plugin. Remote Control reaches every Blueprint-callable function, so each
 * value a function takes is outside input: it is checked against these before it is used, and refused with an error
 * rather than allowed to allocate, recurse or grow without end.
 */
namespace NorvoRemoteInput
{
	/**
	 * How deep JSON from outside may nest. The engine's JSON reader recurses once a level and has no limit of its
	 * own, so text nested deeper is refused before the reader sees it.
	 */
	constexpr int32 MaxJsonDepth = 64;

	/** The longest name a caller gives a stage, an animation, a trigger or a take's camera. */
	constexpr int32 MaxNameLength = 256;

	/** The most entries a list that callers add to may hold: stages, animations, triggers, broadcast addresses. */
	constexpr int32 MaxListEntries = 1000;

	/** The longest free text a caller has stored: a line of take metadata, a camera's data. */
	constexpr int32 MaxTextLength = 64 * 1024;

	/** Whether the objects and arrays of Text nest at most MaxDepth levels (what strings hold does not count). */
	NORVOVIRTUALPRODUCTION_API bool IsJsonWithinDepth(const FString& Text, int32 MaxDepth = MaxJsonDepth);
	/** The same for Length bytes of UTF-8 text, as a body arrives. */
	NORVOVIRTUALPRODUCTION_API bool IsJsonWithinDepth(const ANSICHAR* Text, int32 Length, int32 MaxDepth = MaxJsonDepth);

	/**
	 * Whether each field of a timecode lies within a day (hours, minutes, seconds and frames below 24, 60, 60 and 1000,
	 * a negative one for an offset): frame counts made from it then stay far from overflowing.
	 */
	NORVOVIRTUALPRODUCTION_API bool IsTimecodeOfADay(const FTimecode& Timecode);

	/**
	 * A caller's timecode for a log line, each field as given: the engine's own text of a timecode negates its fields,
	 * which a field at the least int32 cannot survive.
	 */
	NORVOVIRTUALPRODUCTION_API FString TimecodeForLog(const FTimecode& Timecode);
	/** Text shortened for a log line: at most MaxLength characters, control characters escaped. */
	NORVOVIRTUALPRODUCTION_API FString ForLog(const FString& Text, int32 MaxLength = 64);
}
