#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameTime.h"
#include "Misc/Optional.h"
#include "Internationalization/Text.h"
#include "Templates/TypeHash.h"

/**
 * A frame rate as a fraction of frames per second: Numerator / Denominator. 30000/1001 is NTSC's 29.97.
 * Two rates are equal only when both numbers are: 25/1 and 25000/1000 play alike but differ as values.
 */
struct FFrameRate
{
	/** Frames per Denominator seconds. */
	int32 Numerator;
	int32 Denominator;

	/** 60000 frames per second: the engine's default tick resolution. */
	FFrameRate()
		: Numerator(60000)
		, Denominator(1)
	{
	}
	FFrameRate(uint32 InNumerator, uint32 InDenominator)
		: Numerator((int32)InNumerator)
		, Denominator((int32)InDenominator)
	{
	}

	/** A rate is usable when its denominator is positive. */
	bool IsValid() const { return Denominator > 0; }

	/** Seconds per frame. */
	double AsInterval() const { return double(Denominator) / double(Numerator); }
	/** Frames per second. */
	double AsDecimal() const { return double(Numerator) / double(Denominator); }
	double AsSeconds(FFrameTime FrameNumber) const
	{
		const int64 IntegerPart = FrameNumber.GetFrame().Value * int64(Denominator);
		const double FloatPart = FrameNumber.GetSubFrame() * double(Denominator);
		return (double(IntegerPart) + FloatPart) / Numerator;
	}
	/** The time in frames of a time in seconds. */
	FFrameTime AsFrameTime(double TimeInSeconds) const
	{
		return FFrameTime::FromDecimal((TimeInSeconds * Numerator) / Denominator);
	}
	/** The frame that contains a time in seconds (rounded down). */
	FFrameNumber AsFrameNumber(double TimeInSeconds) const
	{
		const double TimeAsFrame = (TimeInSeconds * Numerator) / Denominator;
		return FFrameNumber(static_cast<int32>(FMath::Clamp(FMath::FloorToDouble(TimeAsFrame), (double)MIN_int32, (double)MAX_int32)));
	}
	/** The largest time in seconds that a frame number of this rate can reach. */
	double MaxSeconds() const { return double(MAX_int32) / AsDecimal(); }

	/** True when this rate is a whole multiple of Other: every frame of Other falls on a frame of this rate. */
	bool IsMultipleOf(FFrameRate Other) const
	{
		const int64 CommonValueA = int64(Numerator) * Other.Denominator;
		const int64 CommonValueB = int64(Other.Numerator) * Denominator;
		return CommonValueB != 0 && CommonValueA >= CommonValueB && CommonValueA % CommonValueB == 0;
	}
	/** True when Other is a whole multiple of this rate. */
	bool IsFactorOf(FFrameRate Other) const { return Other.IsMultipleOf(*this); }
	FFrameRate Reciprocal() const { return FFrameRate((uint32)Denominator, (uint32)Numerator); }

	/** The rate as people read it: "25 fps", "29.97 fps", "60,000 fps". */
	CORE_API FText ToPrettyText() const;

	/** A time at SourceRate as the same moment at DestinationRate, exact for whole frames. */
	static CORE_API FFrameTime TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate);
	/** SourceTime moved to the nearest frame of SnapToRate, still expressed at SourceRate. */
	static CORE_API FFrameTime Snap(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate SnapToRate);

	friend bool operator==(const FFrameRate& A, const FFrameRate& B) { return A.Numerator == B.Numerator && A.Denominator == B.Denominator; }
	friend bool operator!=(const FFrameRate& A, const FFrameRate& B) { return A.Numerator != B.Numerator || A.Denominator != B.Denominator; }
	friend FFrameRate operator*(FFrameRate A, FFrameRate B) { return FFrameRate((uint32)(A.Numerator * B.Numerator), (uint32)(A.Denominator * B.Denominator)); }
	friend FFrameRate operator/(FFrameRate A, FFrameRate B) { return FFrameRate((uint32)(A.Numerator * B.Denominator), (uint32)(A.Denominator * B.Numerator)); }
	/** Seconds to frames: Seconds * Rate. */
	friend FFrameTime operator*(double TimeInSeconds, FFrameRate Rate) { return Rate.AsFrameTime(TimeInSeconds); }
	friend FFrameTime operator*(float TimeInSeconds, FFrameRate Rate) { return Rate.AsFrameTime((double)TimeInSeconds); }
	/** Frames to seconds: Frames / Rate. */
	friend double operator/(FFrameNumber Frame, FFrameRate Rate) { return Rate.AsSeconds(FFrameTime(Frame)); }
	friend double operator/(FFrameTime Frame, FFrameRate Rate) { return Rate.AsSeconds(Frame); }

	friend FORCEINLINE uint32 GetTypeHash(const FFrameRate& In)
	{
		return HashCombine(GetTypeHash(In.Numerator), GetTypeHash(In.Denominator));
	}
};

inline FFrameTime ConvertFrameTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate)
{
	return FFrameRate::TransformTime(SourceTime, SourceRate, DestinationRate);
}

/** "30000/1001" as the engine writes a rate into text. */
CORE_API FString LexToString(const FFrameRate& InRate);
/**
 * Reads a rate from text: "30000/1001", "29.97", "25fps", "59.94 fps" (decimal NTSC rates become their exact
 * fractions) or "0.04s" (a frame interval). Unset when the text is none of these.
 */
CORE_API TOptional<FFrameRate> ParseFrameRate(const TCHAR* FrameRateString);
CORE_API bool TryParseString(FFrameRate& OutFrameRate, const TCHAR* InString);
