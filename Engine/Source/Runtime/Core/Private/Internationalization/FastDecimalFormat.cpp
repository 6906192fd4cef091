/*
 * Formats int64, uint64 and double values as text by a culture's FDecimalNumberFormattingRules and
 * the caller's FNumberFormattingOptions, appending to the output string. Integers give their
 * digits directly with the minimum fraction as zeros. Doubles are split into an integral part and
 * a fraction scaled by a power of ten; the fraction is rounded by RoundScaled and carried into the
 * integral part when it overflows. Compose then joins sign, integral digits grouped by
 * ShapeIntegral, separator, fraction and suffix.
 */
#include "Internationalization/FastDecimalFormat.h"
#include "Internationalization/Text.h"
#include <cmath>
#include <cstdio>

namespace
{
	// Past 15 fractional digits a double has nothing reliable left to show.
	constexpr int32 MaxSupportedFractionalDigits = 15;

	// Indexed by the fractional digit count, 0 to MaxSupportedFractionalDigits.
	const double Pow10Table[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

	/** Decimal digits of an unsigned value, most significant first. */
	FString DigitsOf(uint64 Value)
	{
		// 24 characters hold the 20 digits of the largest uint64.
		TCHAR Buffer[24];
		int32 Start = (int32)UE_ARRAY_COUNT(Buffer);
		// A do-while, so 0 still yields "0".
		do
		{
			Buffer[--Start] = (TCHAR)('0' + Value % 10);
			Value /= 10;
		} while (Value != 0);
		return FString((int32)UE_ARRAY_COUNT(Buffer) - Start, Buffer + Start);
	}

	/** Decimal digits of a whole, non-negative double of any size. */
	FString DigitsOfWhole(double Value)
	{
		// Below this bound the cast to uint64 is in range; larger values go through snprintf,
		// whose 400 characters hold any finite double's digits.
		if (Value < 18446744073709549568.0)
		{
			return DigitsOf((uint64)Value);
		}
		char Buffer[400];
		const int Written = snprintf(Buffer, sizeof(Buffer), "%.0f", Value);
		return FString(Written > 0 ? Written : 0, Buffer);
	}

	/** Applies the integral digit limits and the culture's grouping to the integral digits. */
	FString ShapeIntegral(FString Digits, const FDecimalNumberFormattingRules& Rules, const FNumberFormattingOptions& Options)
	{
		// Too many digits keep the rightmost ones: "12345" with a maximum of 3 gives "345". A
		// negative maximum counts as 0.
		const int32 MaxDigits = Options.MaximumIntegralDigits < 0 ? 0 : Options.MaximumIntegralDigits;
		if (Digits.Len() > MaxDigits)
		{
			// The engine keeps the least significant digits when the number is too long.
			Digits = Digits.Right(MaxDigits);
		}
		if (Digits.Len() < Options.MinimumIntegralDigits)
		{
			Digits = FString::ChrN(Options.MinimumIntegralDigits - Digits.Len(), '0') + Digits;
		}
		const int32 Primary = Rules.PrimaryGroupingSize;
		const int32 Secondary = Rules.SecondaryGroupingSize > 0 ? Rules.SecondaryGroupingSize : Primary;
		// No grouping when it is off, the group size is not positive, or there are fewer digits
		// than one group plus MinimumGroupingDigits.
		if (!Options.UseGrouping || Primary <= 0 || Digits.Len() < Primary + Rules.MinimumGroupingDigits)
		{
			return Digits;
		}
		// Walk from the least significant digit, placing a separator after each completed group.
		FString Reversed;
		int32 InGroup = 0;
		int32 GroupSize = Primary;
		// The first group uses the primary size and later ones the secondary size. With sizes 3
		// and 2, "1234567" is built backwards as "765,43,21" and reversed to "12,34,567".
		for (int32 Index = Digits.Len() - 1; Index >= 0; --Index)
		{
			if (InGroup == GroupSize)
			{
				Reversed.AppendChar(Rules.GroupingSeparatorCharacter);
				InGroup = 0;
				GroupSize = Secondary;
			}
			Reversed.AppendChar(Digits[Index]);
			++InGroup;
		}
		return Reversed.Reverse();
	}

	bool IsAllZero(const FString& Digits)
	{
		for (int32 Index = 0; Index < Digits.Len(); ++Index)
		{
			if (Digits[Index] != '0')
			{
				return false;
			}
		}
		return true;
	}

	// Output order is the negative prefix, or an optional plus string and the positive prefix,
	// then the integral digits, then the separator and fraction only if a fraction is present,
	// then the matching suffix.
	void Compose(bool bIsNegative, const FString& Integral, const FString& Fraction, const FDecimalNumberFormattingRules& Rules, const FNumberFormattingOptions& Options, FString& Out)
	{
		// A value that rounds to nothing shows no minus sign.
		const bool bShowNegative = bIsNegative && !(IsAllZero(Integral) && IsAllZero(Fraction));
		if (bShowNegative)
		{
			Out += Rules.NegativePrefixString;
		}
		else
		{
			if (Options.AlwaysSign)
			{
				Out += Rules.PlusString;
			}
			Out += Rules.PositivePrefixString;
		}
		Out += ShapeIntegral(Integral, Rules, Options);
		if (!Fraction.IsEmpty())
		{
			Out.AppendChar(Rules.DecimalSeparatorCharacter);
			Out += Fraction;
		}
		Out += bShowNegative ? Rules.NegativeSuffixString : Rules.PositiveSuffixString;
	}

	// Clamped into 0 to MaxSupportedFractionalDigits.
	int32 ClampedMinFraction(const FNumberFormattingOptions& Options)
	{
		const int32 Min = Options.MinimumFractionalDigits < 0 ? 0 : Options.MinimumFractionalDigits;
		return Min > MaxSupportedFractionalDigits ? MaxSupportedFractionalDigits : Min;
	}

	void FormatUnsigned(bool bIsNegative, uint64 Magnitude, const FDecimalNumberFormattingRules& Rules, const FNumberFormattingOptions& Options, FString& Out)
	{
		// Integers get exactly the minimum fraction as zeros: 5 with a minimum of 2 gives "5.00".
		Compose(bIsNegative, DigitsOf(Magnitude), FString::ChrN(ClampedMinFraction(Options), '0'), Rules, Options, Out);
	}

	/** Rounds a non-negative scaled value to a whole number; bIsNegative is the sign of the number it came from. */
	double RoundScaled(double Scaled, bool bIsNegative, ERoundingMode Mode, bool bLowerIsEven)
	{
		// An exact whole value is returned as is in every mode. Directional modes act on the
		// magnitude, so ToNegativeInfinity rounds a negative number's magnitude up. bLowerIsEven
		// matters only for HalfToEven: 2.5 stays 2 and 3.5 becomes 4.
		const double Lower = std::floor(Scaled);
		const double Remainder = Scaled - Lower;
		if (Remainder == 0.0)
		{
			return Lower;
		}
		bool bRoundUp = false;
		switch (Mode)
		{
			case HalfToEven: bRoundUp = Remainder > 0.5 || (Remainder == 0.5 && !bLowerIsEven); break;
			case HalfFromZero: bRoundUp = Remainder >= 0.5; break;
			case HalfToZero: bRoundUp = Remainder > 0.5; break;
			case FromZero: bRoundUp = true; break;
			case ToZero: bRoundUp = false; break;
			case ToNegativeInfinity: bRoundUp = bIsNegative; break;
			case ToPositiveInfinity: bRoundUp = !bIsNegative; break;
		}
		return bRoundUp ? Lower + 1.0 : Lower;
	}
}

void FastDecimalFormat::NumberToString(const int64 InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString)
{
	const bool bIsNegative = InVal < 0;
	// Negate in unsigned arithmetic so the most negative value keeps its magnitude.
	const uint64 Magnitude = bIsNegative ? (uint64)0 - (uint64)InVal : (uint64)InVal;
	FormatUnsigned(bIsNegative, Magnitude, InFormattingRules, InFormattingOptions, OutString);
}

void FastDecimalFormat::NumberToString(const uint64 InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString)
{
	FormatUnsigned(false, InVal, InFormattingRules, InFormattingOptions, OutString);
}

void FastDecimalFormat::NumberToString(const double InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString)
{
	// NaN gets only NaNString, with no prefix or suffix.
	if (std::isnan(InVal))
	{
		OutString += InFormattingRules.NaNString;
		return;
	}
	// signbit makes -0.0 negative, but Compose hides the sign because every digit is zero.
	const bool bIsNegative = std::signbit(InVal);
	if (std::isinf(InVal))
	{
		OutString += bIsNegative ? InFormattingRules.NegativePrefixString : (InFormattingOptions.AlwaysSign ? InFormattingRules.PlusString : FString()) + InFormattingRules.PositivePrefixString;
		OutString += InFormattingRules.InfinityString;
		OutString += bIsNegative ? InFormattingRules.NegativeSuffixString : InFormattingRules.PositiveSuffixString;
		return;
	}

	const int32 MinFraction = ClampedMinFraction(InFormattingOptions);
	// The maximum is raised to at least the minimum, so it is never negative, and capped at 15 so
	// it indexes Pow10Table.
	int32 MaxFraction = InFormattingOptions.MaximumFractionalDigits < MinFraction ? MinFraction : InFormattingOptions.MaximumFractionalDigits;
	MaxFraction = MaxFraction > MaxSupportedFractionalDigits ? MaxSupportedFractionalDigits : MaxFraction;

	// Round the fractional part alone, as the engine does, so large integral parts lose no precision to scaling.
	const double Magnitude = std::fabs(InVal);
	double Integral = std::floor(Magnitude);
	const double Scale = Pow10Table[MaxFraction];
	const bool bIntegralIsEven = std::fmod(Integral, 2.0) == 0.0;
	double ScaledFraction = (Magnitude - Integral) * Scale;
	// With no fraction digits, half-even ties look at the integral part's parity; otherwise they
	// look at the last kept fraction digit.
	const bool bLowerIsEven = MaxFraction == 0 ? bIntegralIsEven : std::fmod(std::floor(ScaledFraction), 2.0) == 0.0;
	ScaledFraction = RoundScaled(ScaledFraction, bIsNegative, InFormattingOptions.RoundingMode, bLowerIsEven);
	// Rounding can reach the scale and carry: 1.996 with 2 digits scales to 99.6, rounds to 100,
	// and becomes integral 2 with fraction 0.
	if (ScaledFraction >= Scale)
	{
		Integral += 1.0;
		ScaledFraction -= Scale;
	}

	FString Fraction;
	if (MaxFraction > 0)
	{
		Fraction = DigitsOf((uint64)ScaledFraction);
		// Leading zeros restore the digit positions: 5 with 2 digits becomes "05", as in 1.05.
		if (Fraction.Len() < MaxFraction)
		{
			Fraction = FString::ChrN(MaxFraction - Fraction.Len(), '0') + Fraction;
		}
		int32 Keep = Fraction.Len();
		// Trailing zeros are dropped down to the minimum: "50" with a minimum of 0 becomes "5".
		while (Keep > MinFraction && Fraction[Keep - 1] == '0')
		{
			--Keep;
		}
		Fraction = Fraction.Left(Keep);
	}
	Compose(bIsNegative, DigitsOfWhole(Integral), Fraction, InFormattingRules, InFormattingOptions, OutString);
}
