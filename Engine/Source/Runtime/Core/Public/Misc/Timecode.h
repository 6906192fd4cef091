#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameRate.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

/**
 * A time as hours, minutes, seconds and frames. In drop-frame format (NTSC 29.97 and 59.94 only) the first two
 * (or four) frame labels of every minute are skipped, except in every tenth minute, so that the labels keep
 * pace with the clock.
 *
 * A negative time has negative fields; its text is "- " followed by the absolute fields.
 */
struct FTimecode
{
	int32 Hours = 0;
	int32 Minutes = 0;
	int32 Seconds = 0;
	int32 Frames = 0;
	/** The frame labels skip as NTSC drop-frame timecode does; its text puts ';' before the frames. */
	bool bDropFrameFormat = false;

	FTimecode() = default;
	FTimecode(int32 InHours, int32 InMinutes, int32 InSeconds, int32 InFrames, bool InbDropFrame)
		: Hours(InHours)
		, Minutes(InMinutes)
		, Seconds(InSeconds)
		, Frames(InFrames)
		, bDropFrameFormat(InbDropFrame)
	{
	}
	/** The timecode of the frame that contains a time in seconds; with rollover the hours wrap at 24. */
	explicit CORE_API FTimecode(double InSeconds, const FFrameRate& InFrameRate, bool InbDropFrame, bool InbRollover);
	/** As above, in drop-frame format when the rate supports it and that is the default (UseDropFormatTimecode). */
	explicit CORE_API FTimecode(double InSeconds, const FFrameRate& InFrameRate, bool InbRollover);

	friend bool operator==(const FTimecode& LHS, const FTimecode& RHS)
	{
		return LHS.Hours == RHS.Hours && LHS.Minutes == RHS.Minutes && LHS.Seconds == RHS.Seconds && LHS.Frames == RHS.Frames && LHS.bDropFrameFormat == RHS.bDropFrameFormat;
	}
	friend bool operator!=(const FTimecode& LHS, const FTimecode& RHS) { return !(LHS == RHS); }

	/**
	 * The frame number at InFrameRate, counting every frame from 00:00:00:00; fields past their range (61
	 * seconds, 30 frames at 25 fps) carry into the next field.
	 */
	CORE_API FFrameNumber ToFrameNumber(const FFrameRate& InFrameRate) const;
	/** The timecode of a frame number at InFrameRate; negative frames give negative fields. */
	static CORE_API FTimecode FromFrameNumber(const FFrameNumber& InFrameNumber, const FFrameRate& InFrameRate, bool InbDropFrame);
	/** As above, in drop-frame format when the rate supports it and that is the default (UseDropFormatTimecode). */
	static FTimecode FromFrameNumber(const FFrameNumber& InFrameNumber, const FFrameRate& InFrameRate)
	{
		return FromFrameNumber(InFrameNumber, InFrameRate, UseDropFormatTimecode(InFrameRate));
	}
	static CORE_API FTimecode FromTimespan(const FTimespan& InTimespan, const FFrameRate& InFrameRate, bool InbDropFrame, bool InbRollover);
	static CORE_API FTimecode FromTimespan(const FTimespan& InTimespan, const FFrameRate& InFrameRate, bool InbRollover);
	CORE_API FTimespan ToTimespan(const FFrameRate& InFrameRate) const;

	/** Drop-frame format exists only for 29.97 (30000/1001) and 59.94 (60000/1001). */
	static CORE_API bool IsDropFormatTimecodeSupported(const FFrameRate& InFrameRate);
	static CORE_API bool IsDropFormatTimecodeSupported(const double InRate);
	/** Whether timecodes made without an explicit choice use drop-frame format when the rate allows it. */
	static CORE_API bool UseDropFormatTimecodeByDefaultWhenSupported();
	static bool UseDropFormatTimecode(const FFrameRate& InFrameRate)
	{
		return IsDropFormatTimecodeSupported(InFrameRate) && UseDropFormatTimecodeByDefaultWhenSupported();
	}

	/**
	 * "hh:mm:ss:ff", or "hh:mm:ss;ff" in drop-frame format. When any field is negative the text starts with "- "
	 * and shows the absolute fields; otherwise "+ " starts it only when bForceSignDisplay asks for it.
	 */
	CORE_API FString ToString(bool bForceSignDisplay = false) const;

	friend FORCEINLINE uint32 GetTypeHash(const FTimecode& InTimecode)
	{
		return HashCombine(HashCombine(HashCombine(GetTypeHash(InTimecode.Hours), GetTypeHash(InTimecode.Minutes)), HashCombine(GetTypeHash(InTimecode.Seconds), GetTypeHash(InTimecode.Frames))), GetTypeHash(InTimecode.bDropFrameFormat));
	}
};

CORE_API FString LexToString(const FTimecode& InTimecode);
