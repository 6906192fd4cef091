#pragma once

#include "CoreTypes.h"
#include "Misc/FrameRate.h"
#include "Misc/FrameTime.h"
#include "Misc/Timecode.h"

/** A frame time together with the rate it counts at. */
struct FQualifiedFrameTime
{
	FFrameTime Time;
	FFrameRate Rate;

	/** Frame 0 at the default rate. */
	FQualifiedFrameTime()
		: Time(0)
		, Rate()
	{
	}
	FQualifiedFrameTime(const FFrameTime& InTime, const FFrameRate& InRate)
		: Time(InTime)
		, Rate(InRate)
	{
	}
	FQualifiedFrameTime(const FTimecode& InTimecode, const FFrameRate& InRate)
		: Time(InTimecode.ToFrameNumber(InRate))
		, Rate(InRate)
	{
	}

	double AsSeconds() const { return Rate.AsSeconds(Time); }
	FFrameTime ConvertTo(FFrameRate DesiredRate) const { return FFrameRate::TransformTime(Time, Rate, DesiredRate); }
	/** The timecode of the whole frame (the sub-frame is dropped), in drop-frame format when that is the default for the rate. */
	FTimecode ToTimecode() const { return FTimecode::FromFrameNumber(Time.FrameNumber, Rate); }
	FTimecode ToTimecode(bool bDropFrame) const { return FTimecode::FromFrameNumber(Time.FrameNumber, Rate, bDropFrame); }

	friend bool operator==(const FQualifiedFrameTime& A, const FQualifiedFrameTime& B) { return A.Time == B.Time && A.Rate == B.Rate; }
	friend bool operator!=(const FQualifiedFrameTime& A, const FQualifiedFrameTime& B) { return !(A == B); }

	friend FORCEINLINE uint32 GetTypeHash(const FQualifiedFrameTime& In)
	{
		return HashCombine(GetTypeHash(In.Time), GetTypeHash(In.Rate));
	}
};
