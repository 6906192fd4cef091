/*
 * Formats, converts and parses frame rates stored as Numerator/Denominator. TransformTime rescales
 * a frame time between two rates, using 128-bit integers for whole frames and doubles only for the
 * fractional part. Snap uses it to round a time to another rate's frame grid and convert back.
 * ParseFrameRate accepts "N/D", "<decimal> fps", "<seconds> s" or a bare decimal, and maps
 * decimals to exact fractions through FrameRateFromDecimal. TryParseString wraps it for the
 * out-parameter style.
 */
#include "Misc/FrameRate.h"
#include "Internationalization/Internationalization.h"

FText FFrameRate::ToPrettyText() const
{
	// A zero numerator counts as invalid even if IsValid passes, and the raw fraction is shown,
	// such as "0/1 fps (invalid)". Valid rates show AsDecimal, so 30000/1001 reads about 29.97.
	if (!IsValid() || Numerator == 0)
	{
		return FText::Format(NSLOCTEXT("FFrameRate", "InvalidFPS_Format", "{0}/{1} fps (invalid)"), FText::AsNumber(Numerator), FText::AsNumber(Denominator));
	}
	return FText::Format(NSLOCTEXT("FFrameRate", "FPS_Format", "{0} fps"), FText::AsNumber(AsDecimal()));
}

FFrameTime FFrameRate::TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate)
{
	if (SourceRate == DestinationRate)
	{
		return SourceTime;
	}
	// Frames scale by (DestinationNumerator * SourceDenominator) / (DestinationDenominator * SourceNumerator).
	const __int128 ScaleNumerator = (__int128)DestinationRate.Numerator * SourceRate.Denominator;
	const __int128 ScaleDenominator = (__int128)DestinationRate.Denominator * SourceRate.Numerator;
	// When the denominator product is not positive or the numerator product is negative, the
	// ensure fires and the time is returned unchanged.
	if (!ensureMsgf(ScaleDenominator > 0 && ScaleNumerator >= 0, TEXT("Cannot convert a frame time from %d/%d to %d/%d: both rates must be positive"), SourceRate.Numerator, SourceRate.Denominator, DestinationRate.Numerator, DestinationRate.Denominator))
	{
		return SourceTime;
	}

	// Whole frames in exact integer maths, so that frame N at one rate lands on the very frame it should at another.
	const __int128 Scaled = (__int128)SourceTime.FrameNumber.Value * ScaleNumerator;
	// Integer division truncates toward zero, so a negative Scaled leaves a negative remainder,
	// which the next step turns into a floor. For example, frame -1 from 24 to 60 fps gives Scaled
	// -60 and divisor 24, so -2 remainder -12 becomes -3 remainder 12. That is a fraction of 0.5,
	// for -2.5 frames.
	__int128 WholeFrames = Scaled / ScaleDenominator;
	__int128 Remainder = Scaled % ScaleDenominator;
	if (Remainder < 0)
	{
		Remainder += ScaleDenominator;
		WholeFrames -= 1;
	}
	// The subframe is scaled here and added to the remainder, so the fraction can reach 1 or more,
	// and its floor is moved into WholeFrames. For example, frame 1 subframe 0.5 from 24 to 60 fps
	// gives (12 + 30) / 24 = 1.75, so the result is frame 3, subframe 0.75.
	const double Fraction = ((double)Remainder + (double)SourceTime.GetSubFrame() * (double)ScaleNumerator) / (double)ScaleDenominator;
	const double FractionFloor = FMath::FloorToDouble(Fraction);
	WholeFrames += (__int128)FractionFloor;

	// Results outside the int32 range saturate at MIN_int32 or MAX_int32 instead of wrapping.
	const int32 ClampedFrames = (int32)(WholeFrames < MIN_int32 ? (__int128)MIN_int32 : (WholeFrames > MAX_int32 ? (__int128)MAX_int32 : WholeFrames));
	float SubFrame = (float)(Fraction - FractionFloor);
	// Narrowing the double to float can round a value just below 1 upward, so it is capped at
	// FFrameTime::MaxSubframe.
	if (SubFrame > 0.f)
	{
		SubFrame = FMath::Min(SubFrame, FFrameTime::MaxSubframe);
	}
	return FFrameTime(FFrameNumber(ClampedFrames), SubFrame);
}

FFrameTime FFrameRate::Snap(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate SnapToRate)
{
	// Converts into SnapToRate, rounds to a whole frame there, then converts back. The result lies
	// on SnapToRate's grid but is expressed at SourceRate, so it may carry a subframe.
	return TransformTime(TransformTime(SourceTime, SourceRate, SnapToRate).RoundToFrame(), SnapToRate, SourceRate);
}

FString LexToString(const FFrameRate& InRate)
{
	// The "N/D" form that ParseFrameRate's first branch reads back.
	return FString::Printf(TEXT("%d/%d"), InRate.Numerator, InRate.Denominator);
}

namespace
{
	/** Rates people write as rounded decimals, and the exact fractions they mean. */
	bool FrameRateFromDecimal(double Decimal, FFrameRate& OutRate)
	{
		struct FKnownRate
		{
			double Decimal;
			int32 Numerator;
			int32 Denominator;
		};
		// Each rate matches either its rounded decimal within 0.005 or its exact quotient within
		// 1e-6; for example, 29.97 maps to 30000/1001.
		static const FKnownRate KnownRates[] = {
			{23.976, 24000, 1001},
			{29.97, 30000, 1001},
			{47.952, 48000, 1001},
			{59.94, 60000, 1001},
			{119.88, 120000, 1001},
		};
		for (const FKnownRate& Known : KnownRates)
		{
			if (FMath::IsNearlyEqual(Decimal, Known.Decimal, 0.005) || FMath::IsNearlyEqual(Decimal, (double)Known.Numerator / Known.Denominator, 1e-6))
			{
				OutRate = FFrameRate((uint32)Known.Numerator, (uint32)Known.Denominator);
				return true;
			}
		}
		// Non-positive and non-finite values are rejected after the table check.
		if (Decimal <= 0.0 || !FMath::IsFinite(Decimal))
		{
			return false;
		}
		// Otherwise the shortest fraction with a power-of-ten denominator that gives the number back.
		for (int32 Denominator = 1; Denominator <= 1000000; Denominator *= 10)
		{
			const double Numerator = Decimal * Denominator;
			if (FMath::IsNearlyEqual(Numerator, FMath::RoundToDouble(Numerator), 1e-6) && Numerator < (double)MAX_int32)
			{
				OutRate = FFrameRate((uint32)FMath::RoundToDouble(Numerator), (uint32)Denominator);
				return true;
			}
		}
		return false;
	}

	bool IsPositiveNumber(const FString& Text)
	{
		// Needs IsNumeric and a value above zero, so "0", "-24" and "" are all refused.
		return !Text.IsEmpty() && Text.IsNumeric() && FCString::Atod(*Text) > 0.0;
	}
}

TOptional<FFrameRate> ParseFrameRate(const TCHAR* FrameRateString)
{
	if (FrameRateString == nullptr)
	{
		return TOptional<FFrameRate>();
	}
	// Outer whitespace is trimmed first, so each suffix check below sees the real last characters.
	FString Text = FString(FrameRateString).TrimStartAndEnd();

	FString NumeratorText;
	FString DenominatorText;
	// Splits at the first '/'. Each side is trimmed, so " 30000 / 1001 " gives 30000/1001.
	if (Text.Split(TEXT("/"), &NumeratorText, &DenominatorText))
	{
		NumeratorText.TrimStartAndEndInline();
		DenominatorText.TrimStartAndEndInline();
		for (const FString* Part : {&NumeratorText, &DenominatorText})
		{
			if (Part->IsEmpty())
			{
				return TOptional<FFrameRate>();
			}
			// The character array includes its terminating zero, hence the Char != 0 test. Only
			// digits pass, so "24.5/1" and "-24/1" fail.
			for (TCHAR Char : Part->GetCharArray())
			{
				if (Char != 0 && !FChar::IsDigit(Char))
				{
					return TOptional<FFrameRate>();
				}
			}
		}
		const int64 Numerator = FCString::Atoi64(*NumeratorText);
		const int64 Denominator = FCString::Atoi64(*DenominatorText);
		// Both parts must be 1 to MAX_int32 so the casts to uint32 keep their values.
		if (Numerator <= 0 || Denominator <= 0 || Numerator > MAX_int32 || Denominator > MAX_int32)
		{
			return TOptional<FFrameRate>();
		}
		return FFrameRate((uint32)Numerator, (uint32)Denominator);
	}

	// This test must come before the "s" test, because "24fps" also ends in "s" and would
	// otherwise lose only that letter. "23.976 fps" maps to 24000/1001.
	if (Text.RemoveFromEnd(TEXT("fps")))
	{
		Text.TrimEndInline();
		FFrameRate Rate;
		if (IsPositiveNumber(Text) && FrameRateFromDecimal(FCString::Atod(*Text), Rate))
		{
			return Rate;
		}
		return TOptional<FFrameRate>();
	}

	// The number is seconds per frame and is inverted, so "0.04s" gives 25/1.
	if (Text.RemoveFromEnd(TEXT("s")))
	{
		// A frame interval in seconds.
		Text.TrimEndInline();
		FFrameRate Rate;
		if (IsPositiveNumber(Text) && FrameRateFromDecimal(1.0 / FCString::Atod(*Text), Rate))
		{
			return Rate;
		}
		return TOptional<FFrameRate>();
	}

	FFrameRate Rate;
	// A bare number is a rate in frames per second, so "60" gives 60/1.
	if (IsPositiveNumber(Text) && FrameRateFromDecimal(FCString::Atod(*Text), Rate))
	{
		return Rate;
	}
	return TOptional<FFrameRate>();
}

bool TryParseString(FFrameRate& OutFrameRate, const TCHAR* InString)
{
	const TOptional<FFrameRate> Parsed = ParseFrameRate(InString);
	// OutFrameRate is left unchanged when parsing fails.
	if (Parsed.IsSet())
	{
		OutFrameRate = Parsed.GetValue();
		return true;
	}
	return false;
}
