#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

enum class EDayOfWeek
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday,
};

enum class EMonthOfYear
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December,
};

/**
 * A date and time of day in the proleptic Gregorian calendar, as ticks of 100 nanoseconds since 00:00 on
 * 1 January of year 1. It carries no time zone: Now gives local time, UtcNow universal time.
 */
struct FDateTime
{
	FDateTime()
		: Ticks(0)
	{
	}
	FDateTime(int64 InTicks)
		: Ticks(InTicks)
	{
	}
	/** A date and time; fields out of range (see Validate) raise an ensure and give the zero date. */
	CORE_API FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	FDateTime& operator+=(const FTimespan& Other)
	{
		Ticks += Other.GetTicks();
		return *this;
	}
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	FDateTime& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.GetTicks();
		return *this;
	}

	bool operator==(const FDateTime& Other) const { return (Ticks == Other.Ticks); }
	bool operator!=(const FDateTime& Other) const { return (Ticks != Other.Ticks); }
	bool operator>(const FDateTime& Other) const { return (Ticks > Other.Ticks); }
	bool operator>=(const FDateTime& Other) const { return (Ticks >= Other.Ticks); }
	bool operator<(const FDateTime& Other) const { return (Ticks < Other.Ticks); }
	bool operator<=(const FDateTime& Other) const { return (Ticks <= Other.Ticks); }

	/** The date part, at midnight. */
	FDateTime GetDate() const { return FDateTime(Ticks - (Ticks % ETimespan::TicksPerDay)); }
	CORE_API void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	CORE_API int32 GetDay() const;
	CORE_API EDayOfWeek GetDayOfWeek() const;
	CORE_API int32 GetDayOfYear() const;
	int32 GetHour() const { return (int32)((Ticks / ETimespan::TicksPerHour) % 24); }
	CORE_API int32 GetHour12() const;
	int32 GetMillisecond() const { return (int32)((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	int32 GetMinute() const { return (int32)((Ticks / ETimespan::TicksPerMinute) % 60); }
	CORE_API int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	int32 GetSecond() const { return (int32)((Ticks / ETimespan::TicksPerSecond) % 60); }
	int64 GetTicks() const { return Ticks; }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	CORE_API int32 GetYear() const;
	bool IsAfternoon() const { return (GetHour() >= 12); }
	bool IsMorning() const { return (GetHour() < 12); }
	double GetJulianDay() const { return (double)(1721425.5 + Ticks / ETimespan::TicksPerDay); }
	double GetModifiedJulianDay() const { return (GetJulianDay() - 2400000.5); }

	/** RFC 1123 text, such as "Tue, 05 Mar 2024 14:07:09 GMT". */
	CORE_API FString ToHttpDate() const;
	/** "yyyy-mm-ddThh:mm:ss.sssZ". */
	CORE_API FString ToIso8601() const;
	/** "yyyy.mm.dd-hh.mm.ss", such as "2024.03.05-14.07.09". */
	CORE_API FString ToString() const;
	/**
	 * Formats with %a (am/pm), %A (AM/PM), %d (day, 2 digits), %D (day of year, 3 digits), %m (month, 2 digits),
	 * %y (year, 2 digits), %Y (year, 4 digits), %h (12-hour, 2 digits), %H (24-hour, 2 digits), %M (minute),
	 * %S (second), %s (millisecond, 3 digits); any other character after % stands for itself.
	 */
	CORE_API FString ToString(const TCHAR* Format) const;
	int64 ToUnixTimestamp() const { return (Ticks - FDateTime(1970, 1, 1).Ticks) / ETimespan::TicksPerSecond; }

	static CORE_API int32 DaysInMonth(int32 Year, int32 Month);
	static CORE_API int32 DaysInYear(int32 Year);
	static FDateTime FromJulianDay(double JulianDay) { return FDateTime((int64)((JulianDay - 1721425.5) * ETimespan::TicksPerDay)); }
	static FDateTime FromUnixTimestamp(int64 UnixTime) { return FDateTime(1970, 1, 1) + FTimespan(UnixTime * ETimespan::TicksPerSecond); }
	static CORE_API bool IsLeapYear(int32 Year);
	static FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
	static FDateTime MinValue() { return FDateTime(0); }
	/** Local date and time, to the millisecond. */
	static CORE_API FDateTime Now();
	/** Universal date and time, to the millisecond. */
	static CORE_API FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }
	/**
	 * Reads the engine's text ("yyyy.mm.dd-hh.mm.ss", optionally ":mmm" milliseconds) and the common
	 * "yyyy-mm-dd hh:mm:ss[.mmm]" and "yyyy.mm.dd" forms.
	 */
	static CORE_API bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);
	/** Reads RFC 1123, RFC 850 and asctime dates. */
	static CORE_API bool ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime);
	/**
	 * Reads "yyyy-mm-dd" or "yyyy-mm-ddThh:mm[:ss[.fff...]]" with an optional "Z" or "+hh:mm"/"-hh:mm"/"+hhmm" zone;
	 * the result is in UTC when a zone is given.
	 */
	static CORE_API bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);
	static CORE_API bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	friend FORCEINLINE uint32 GetTypeHash(const FDateTime& DateTime)
	{
		return GetTypeHash(DateTime.Ticks);
	}

private:
	int64 Ticks;
};
