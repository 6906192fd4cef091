/*
 * Builds, formats and parses time spans held as one signed count of ticks. Assign sums each unit
 * times its ticks per unit. ToString writes a leading sign and then expands %-codes into
 * fixed-width absolute fields. Parse reads text of the form [-|+][d.]hh:mm:ss[.fraction], the
 * layout the default ToString writes, back into ticks.
 */
#include "Misc/Timespan.h"

void FTimespan::Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
{
	// FractionNano is truncated to whole ticks, and mixed signs simply add, so 1 hour and -30
	// minutes give 30 minutes.
	Ticks = ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds + FractionNano / ETimespan::NanosecondsPerTick;
}

FString FTimespan::ToString() const
{
	// Example: one and a half hours prints +01:30:00.000; with days present it prints like
	// +1.01:30:00.000.
	if (GetDays() == 0)
	{
		return ToString(TEXT("%h:%m:%s.%f"));
	}
	return ToString(TEXT("%d.%h:%m:%s.%f"));
}

FString FTimespan::ToString(const TCHAR* Format) const
{
	FString Result;
	// The sign is written once, which is why every field below prints as an absolute value.
	Result += (Ticks < 0) ? TEXT('-') : TEXT('+');

	while (*Format != TEXT('\0'))
	{
		// A '%' at the very end is copied as is, and an unknown code such as %% or %x copies only
		// the character after the '%'.
		if ((*Format == TEXT('%')) && (*(Format + 1) != TEXT('\0')))
		{
			++Format;
			switch (*Format)
			{
			case TEXT('d'):
				Result += FString::Printf(TEXT("%i"), FMath::Abs(GetDays()));
				break;
			case TEXT('D'):
				Result += FString::Printf(TEXT("%08i"), FMath::Abs(GetDays()));
				break;
			case TEXT('h'):
				Result += FString::Printf(TEXT("%02i"), FMath::Abs(GetHours()));
				break;
			case TEXT('m'):
				Result += FString::Printf(TEXT("%02i"), FMath::Abs(GetMinutes()));
				break;
			case TEXT('s'):
				Result += FString::Printf(TEXT("%02i"), FMath::Abs(GetSeconds()));
				break;
			case TEXT('f'):
				Result += FString::Printf(TEXT("%03i"), FMath::Abs(GetFractionMilli()));
				break;
			case TEXT('u'):
				Result += FString::Printf(TEXT("%06i"), FMath::Abs(GetFractionMicro()));
				break;
			case TEXT('t'):
				Result += FString::Printf(TEXT("%07i"), FMath::Abs(GetFractionTicks()));
				break;
			case TEXT('n'):
				Result += FString::Printf(TEXT("%09i"), FMath::Abs(GetFractionNano()));
				break;
			default:
				Result += *Format;
			}
		}
		else
		{
			Result += *Format;
		}
		++Format;
	}
	return Result;
}

namespace
{
	/** Reads a run of digits; false when there is none or it would not fit. */
	bool ReadDigits(const TCHAR*& Cursor, int64& OutValue, int32& OutDigitCount)
	{
		OutValue = 0;
		OutDigitCount = 0;
		while (*Cursor >= '0' && *Cursor <= '9')
		{
			// Checked before each digit, so the value never passes about 10^16 and the int64
			// cannot overflow; a longer run fails the whole parse.
			if (OutValue > (int64)1e15)
			{
				return false;
			}
			OutValue = OutValue * 10 + (*Cursor - '0');
			++OutDigitCount;
			++Cursor;
		}
		return OutDigitCount > 0;
	}
}

bool FTimespan::Parse(const FString& TimespanString, FTimespan& OutTimespan)
{
	const FString Trimmed = TimespanString.TrimStartAndEnd();
	const TCHAR* Cursor = *Trimmed;
	bool bNegative = false;
	// At most one sign, and only before the first digit; the trimmed text must start with it or
	// with a digit.
	if (*Cursor == '-' || *Cursor == '+')
	{
		bNegative = (*Cursor == '-');
		++Cursor;
	}

	int64 Days = 0;
	int64 First = 0;
	int32 DigitCount = 0;
	if (!ReadDigits(Cursor, First, DigitCount))
	{
		return false;
	}
	int64 Hours = First;
	// Example: "1.02:03:04" reads 1 as days and 02 as hours, while "02:03:04" leaves Days at 0.
	if (*Cursor == '.')
	{
		// "d.hh:mm:ss": the first number was the days.
		++Cursor;
		Days = First;
		if (!ReadDigits(Cursor, Hours, DigitCount))
		{
			return false;
		}
	}
	int64 Minutes = 0;
	int64 Seconds = 0;
	// Both colons are required, so "hh:mm" alone fails; each post-increment steps past a colon
	// even when the test fails, which is harmless since the parse then ends.
	if (*Cursor++ != ':' || !ReadDigits(Cursor, Minutes, DigitCount) || *Cursor++ != ':' || !ReadDigits(Cursor, Seconds, DigitCount))
	{
		return false;
	}
	int64 FractionTicks = 0;
	if (*Cursor == '.')
	{
		++Cursor;
		int64 Fraction = 0;
		// At most seven fraction digits, one per decimal place of a tick, and fewer are scaled up
		// to seven: ".5" gives 5000000 ticks.
		if (!ReadDigits(Cursor, Fraction, DigitCount) || DigitCount > 7)
		{
			return false;
		}
		FractionTicks = Fraction;
		for (int32 Digit = DigitCount; Digit < 7; ++Digit)
		{
			FractionTicks *= 10;
		}
	}
	// Trailing text fails the parse, as do hours, minutes or seconds out of range; the day count
	// has its own upper bound.
	if (*Cursor != '\0' || Hours > 23 || Minutes > 59 || Seconds > 59 || Days > 10675199)
	{
		return false;
	}

	const int64 Total = Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond + FractionTicks;
	// The sign applies to the whole total, so "-01:30:00" is minus ninety minutes.
	OutTimespan = FTimespan(bNegative ? -Total : Total);
	return true;
}
