#include "Misc/DateTime.h"
#include "HAL/PlatformTime.h"

namespace
{
	const TCHAR* const ShortDayNames[7] = {TEXT("Mon"), TEXT("Tue"), TEXT("Wed"), TEXT("Thu"), TEXT("Fri"), TEXT("Sat"), TEXT("Sun")};
	const TCHAR* const LongDayNames[7] = {TEXT("Monday"), TEXT("Tuesday"), TEXT("Wednesday"), TEXT("Thursday"), TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday")};
	const TCHAR* const ShortMonthNames[12] = {TEXT("Jan"), TEXT("Feb"), TEXT("Mar"), TEXT("Apr"), TEXT("May"), TEXT("Jun"), TEXT("Jul"), TEXT("Aug"), TEXT("Sep"), TEXT("Oct"), TEXT("Nov"), TEXT("Dec")};

	int64 FloorDiv(int64 Value, int64 Divisor)
	{
		const int64 Quotient = Value / Divisor;
		return (Value % Divisor != 0 && ((Value < 0) != (Divisor < 0))) ? Quotient - 1 : Quotient;
	}

	/** Days from 1 January of year 1 to the given date of the proleptic Gregorian calendar. */
	int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
	{
		// Counting years from March puts the leap day at the end of the counted year.
		Year -= Month <= 2 ? 1 : 0;
		const int64 Era = FloorDiv(Year, 400);
		const int64 YearOfEra = Year - Era * 400;
		const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// Era 0 starts on 1 March of year 0, which is 306 days before 1 January of year 1.
		return Era * 146097 + DayOfEra - 306;
	}

	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		Days += 306;
		const int64 Era = FloorDiv(Days, 146097);
		const int64 DayOfEra = Days - Era * 146097;
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		const int64 MonthPart = (5 * DayOfYear + 2) / 153;
		OutDay = (int32)(DayOfYear - (153 * MonthPart + 2) / 5 + 1);
		OutMonth = (int32)(MonthPart < 10 ? MonthPart + 3 : MonthPart - 9);
		OutYear = (int32)(YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0));
	}

	bool ReadFixedDigits(const TCHAR*& Cursor, int32 Count, int32& OutValue)
	{
		OutValue = 0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (Cursor[Index] < '0' || Cursor[Index] > '9')
			{
				return false;
			}
			OutValue = OutValue * 10 + (Cursor[Index] - '0');
		}
		Cursor += Count;
		return true;
	}

	int32 MonthFromShortName(const FString& Name)
	{
		for (int32 Index = 0; Index < 12; ++Index)
		{
			if (Name.Equals(ShortMonthNames[Index], ESearchCase::IgnoreCase))
			{
				return Index + 1;
			}
		}
		return 0;
	}

	bool ParseClock(const FString& Text, int32& OutHour, int32& OutMinute, int32& OutSecond)
	{
		TArray<FString> Parts;
		Text.ParseIntoArray(Parts, TEXT(":"), false);
		if (Parts.Num() != 3 || !Parts[0].IsNumeric() || !Parts[1].IsNumeric() || !Parts[2].IsNumeric())
		{
			return false;
		}
		OutHour = FCString::Atoi(*Parts[0]);
		OutMinute = FCString::Atoi(*Parts[1]);
		OutSecond = FCString::Atoi(*Parts[2]);
		return true;
	}
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
	: Ticks(0)
{
	if (!ensureMsgf(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond), TEXT("Invalid date and time %04d-%02d-%02d %02d:%02d:%02d.%03d"), Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return;
	}
	Ticks = DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(FloorDiv(Ticks, ETimespan::TicksPerDay), OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

EDayOfWeek FDateTime::GetDayOfWeek() const
{
	// 1 January of year 1 was a Monday.
	const int64 Days = FloorDiv(Ticks, ETimespan::TicksPerDay);
	return static_cast<EDayOfWeek>(((Days % 7) + 7) % 7);
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	for (int32 CurrentMonth = 1; CurrentMonth < Month; ++CurrentMonth)
	{
		Day += DaysInMonth(Year, CurrentMonth);
	}
	return Day;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	if (Hour < 1)
	{
		return 12;
	}
	if (Hour > 12)
	{
		return (Hour - 12);
	}
	return Hour;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

FString FDateTime::ToHttpDate() const
{
	const int32 DayIndex = (int32)GetDayOfWeek();
	return FString::Printf(TEXT("%s, %02d %s %d %02i:%02i:%02i GMT"), ShortDayNames[DayIndex], GetDay(), ShortMonthNames[GetMonth() - 1], GetYear(), GetHour(), GetMinute(), GetSecond());
}

FString FDateTime::ToIso8601() const
{
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (Format == nullptr)
	{
		return Result;
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);

	while (*Format != TEXT('\0'))
	{
		if ((*Format == TEXT('%')) && (*(Format + 1) != TEXT('\0')))
		{
			++Format;
			switch (*Format)
			{
			case TEXT('a'):
				Result += IsMorning() ? TEXT("am") : TEXT("pm");
				break;
			case TEXT('A'):
				Result += IsMorning() ? TEXT("AM") : TEXT("PM");
				break;
			case TEXT('d'):
				Result += FString::Printf(TEXT("%02i"), Day);
				break;
			case TEXT('D'):
				Result += FString::Printf(TEXT("%03i"), GetDayOfYear());
				break;
			case TEXT('m'):
				Result += FString::Printf(TEXT("%02i"), Month);
				break;
			case TEXT('y'):
				Result += FString::Printf(TEXT("%02i"), Year % 100);
				break;
			case TEXT('Y'):
				Result += FString::Printf(TEXT("%04i"), Year);
				break;
			case TEXT('h'):
				Result += FString::Printf(TEXT("%02i"), GetHour12());
				break;
			case TEXT('H'):
				Result += FString::Printf(TEXT("%02i"), GetHour());
				break;
			case TEXT('M'):
				Result += FString::Printf(TEXT("%02i"), GetMinute());
				break;
			case TEXT('S'):
				Result += FString::Printf(TEXT("%02i"), GetSecond());
				break;
			case TEXT('s'):
				Result += FString::Printf(TEXT("%03i"), GetMillisecond());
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

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 DaysPerMonth[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	if (Month < 1 || Month > 12)
	{
		return 0;
	}
	if ((Month == 2) && IsLeapYear(Year))
	{
		return 29;
	}
	return DaysPerMonth[Month];
}

int32 FDateTime::DaysInYear(int32 Year)
{
	return IsLeapYear(Year) ? 366 : 365;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	if ((Year % 4) == 0)
	{
		return (((Year % 100) != 0) || ((Year % 400) == 0));
	}
	return false;
}

FDateTime FDateTime::Now()
{
	int32 Year, Month, Day, DayOfWeek, Hour, Minute, Second, Millisecond;
	FPlatformTime::SystemTime(Year, Month, DayOfWeek, Day, Hour, Minute, Second, Millisecond);
	return FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
}

FDateTime FDateTime::UtcNow()
{
	int32 Year, Month, Day, DayOfWeek, Hour, Minute, Second, Millisecond;
	FPlatformTime::UtcTime(Year, Month, DayOfWeek, Day, Hour, Minute, Second, Millisecond);
	return FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
}

bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	// The engine's own text uses dots within the date and the time and a hyphen between them; other tools
	// write "yyyy-mm-dd hh:mm:ss". Every separator is treated alike, so both read the same way.
	static const TCHAR* const Delimiters[] = {TEXT("."), TEXT("-"), TEXT(" "), TEXT(":"), TEXT("T")};
	TArray<FString> Tokens;
	DateTimeString.TrimStartAndEnd().ParseIntoArray(Tokens, Delimiters, UE_ARRAY_COUNT(Delimiters), true);
	if (Tokens.Num() != 3 && Tokens.Num() != 6 && Tokens.Num() != 7)
	{
		return false;
	}
	int32 Values[7] = {0, 0, 0, 0, 0, 0, 0};
	for (int32 Index = 0; Index < Tokens.Num(); ++Index)
	{
		for (TCHAR Char : Tokens[Index].GetCharArray())
		{
			if (Char != 0 && (Char < '0' || Char > '9'))
			{
				return false;
			}
		}
		Values[Index] = FCString::Atoi(*Tokens[Index]);
	}
	if (!Validate(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]))
	{
		return false;
	}
	OutDateTime = FDateTime(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]);
	return true;
}

bool FDateTime::ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime)
{
	TArray<FString> Tokens;
	HttpDate.TrimStartAndEnd().ParseIntoArray(Tokens, TEXT(" "), true);

	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
	if (Tokens.Num() == 6 && Tokens[0].EndsWith(TEXT(",")) && Tokens[5] == TEXT("GMT"))
	{
		// RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT".
		if (!Tokens[1].IsNumeric() || !Tokens[3].IsNumeric() || !ParseClock(Tokens[4], Hour, Minute, Second))
		{
			return false;
		}
		Day = FCString::Atoi(*Tokens[1]);
		Month = MonthFromShortName(Tokens[2]);
		Year = FCString::Atoi(*Tokens[3]);
	}
	else if (Tokens.Num() == 4 && Tokens[0].EndsWith(TEXT(",")) && Tokens[3] == TEXT("GMT"))
	{
		// RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT".
		TArray<FString> DateParts;
		Tokens[1].ParseIntoArray(DateParts, TEXT("-"), false);
		if (DateParts.Num() != 3 || !DateParts[0].IsNumeric() || !DateParts[2].IsNumeric() || !ParseClock(Tokens[2], Hour, Minute, Second))
		{
			return false;
		}
		Day = FCString::Atoi(*DateParts[0]);
		Month = MonthFromShortName(DateParts[1]);
		Year = FCString::Atoi(*DateParts[2]);
		Year += (Year < 70) ? 2000 : (Year < 100 ? 1900 : 0);
	}
	else if (Tokens.Num() == 5)
	{
		// asctime: "Sun Nov  6 08:49:37 1994".
		if (!Tokens[2].IsNumeric() || !Tokens[4].IsNumeric() || !ParseClock(Tokens[3], Hour, Minute, Second))
		{
			return false;
		}
		Month = MonthFromShortName(Tokens[1]);
		Day = FCString::Atoi(*Tokens[2]);
		Year = FCString::Atoi(*Tokens[4]);
	}
	else
	{
		return false;
	}
	if (!Validate(Year, Month, Day, Hour, Minute, Second, 0))
	{
		return false;
	}
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second);
	return true;
}

bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (DateTimeString == nullptr)
	{
		return false;
	}
	const TCHAR* Cursor = DateTimeString;
	int32 Year = 0, Month = 0, Day = 0;
	if (!ReadFixedDigits(Cursor, 4, Year) || *Cursor++ != '-' || !ReadFixedDigits(Cursor, 2, Month) || *Cursor++ != '-' || !ReadFixedDigits(Cursor, 2, Day))
	{
		return false;
	}

	int32 Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	int32 ZoneMinutes = 0;
	if (*Cursor == 'T' || *Cursor == 't')
	{
		++Cursor;
		if (!ReadFixedDigits(Cursor, 2, Hour) || *Cursor++ != ':' || !ReadFixedDigits(Cursor, 2, Minute))
		{
			return false;
		}
		if (*Cursor == ':')
		{
			++Cursor;
			if (!ReadFixedDigits(Cursor, 2, Second))
			{
				return false;
			}
			if (*Cursor == '.' || *Cursor == ',')
			{
				// Any number of fraction digits; the first three are the milliseconds.
				++Cursor;
				int32 DigitCount = 0;
				while (*Cursor >= '0' && *Cursor <= '9')
				{
					if (DigitCount < 3)
					{
						Millisecond = Millisecond * 10 + (*Cursor - '0');
					}
					++DigitCount;
					++Cursor;
				}
				if (DigitCount == 0)
				{
					return false;
				}
				for (int32 Digit = DigitCount; Digit < 3; ++Digit)
				{
					Millisecond *= 10;
				}
			}
		}

		if (*Cursor == 'Z' || *Cursor == 'z')
		{
			++Cursor;
		}
		else if (*Cursor == '+' || *Cursor == '-')
		{
			const int32 Sign = (*Cursor == '-') ? -1 : 1;
			++Cursor;
			int32 ZoneHours = 0, ZoneMinutesPart = 0;
			if (!ReadFixedDigits(Cursor, 2, ZoneHours))
			{
				return false;
			}
			if (*Cursor == ':')
			{
				++Cursor;
				if (!ReadFixedDigits(Cursor, 2, ZoneMinutesPart))
				{
					return false;
				}
			}
			else if (*Cursor >= '0' && *Cursor <= '9')
			{
				if (!ReadFixedDigits(Cursor, 2, ZoneMinutesPart))
				{
					return false;
				}
			}
			if (ZoneHours > 14 || ZoneMinutesPart > 59)
			{
				return false;
			}
			ZoneMinutes = Sign * (ZoneHours * 60 + ZoneMinutesPart);
		}
	}
	if (*Cursor != '\0')
	{
		return false;
	}
	if (!Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}

	// A local time at +hh:mm is that much ahead of UTC.
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond) - FTimespan((int64)ZoneMinutes * ETimespan::TicksPerMinute);
	return true;
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	return (Year >= 1) && (Year <= 9999) && (Month >= 1) && (Month <= 12) && (Day >= 1) && (Day <= DaysInMonth(Year, Month)) && (Hour >= 0) && (Hour <= 23) && (Minute >= 0) && (Minute <= 59) && (Second >= 0) && (Second <= 59) && (Millisecond >= 0) && (Millisecond <= 999);
}
