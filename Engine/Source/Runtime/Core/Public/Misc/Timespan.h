#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace ETimespan
{
	/** The unit of FTimespan and FDateTime: 100 nanoseconds. */
	const int64 NanosecondsPerTick = 100;
	const int64 TicksPerDay = 864000000000;
	const int64 TicksPerHour = 36000000000;
	const int64 TicksPerMicrosecond = 10;
	const int64 TicksPerMillisecond = 10000;
	const int64 TicksPerMinute = 600000000;
	const int64 TicksPerSecond = 10000000;
	const int64 TicksPerWeek = 6048000000000;
	const int64 TicksPerYear = 365 * TicksPerDay;
	const int64 MaxTicks = 9223372036854775807;
	const int64 MinTicks = -9223372036854775807 - 1;
}

/** A signed duration in ticks of 100 nanoseconds. */
struct FTimespan
{
	FTimespan()
		: Ticks(0)
	{
	}
	explicit FTimespan(int64 InTicks)
		: Ticks(InTicks)
	{
	}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
	{
		Assign(0, Hours, Minutes, Seconds, 0);
	}
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
	{
		Assign(Days, Hours, Minutes, Seconds, 0);
	}
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
	{
		Assign(Days, Hours, Minutes, Seconds, FractionNano);
	}

	FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	FTimespan operator*(double Scalar) const { return FTimespan((int64)((double)Ticks * Scalar)); }
	FTimespan& operator*=(double Scalar)
	{
		Ticks = (int64)((double)Ticks * Scalar);
		return *this;
	}
	FTimespan operator/(double Scalar) const { return FTimespan((int64)((double)Ticks / Scalar)); }
	FTimespan& operator/=(double Scalar)
	{
		Ticks = (int64)((double)Ticks / Scalar);
		return *this;
	}
	FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }
	FTimespan& operator%=(const FTimespan& Other)
	{
		Ticks = Ticks % Other.Ticks;
		return *this;
	}

	bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }

	/** Whole days; the sign is that of the span. */
	int32 GetDays() const { return (int32)(Ticks / ETimespan::TicksPerDay); }
	/** Hours of the day part, -23 to 23. */
	int32 GetHours() const { return (int32)((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return (int32)((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return (int32)((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetFractionMilli() const { return (int32)((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	int32 GetFractionMicro() const { return (int32)((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond); }
	int32 GetFractionNano() const { return (int32)((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick); }
	int32 GetFractionTicks() const { return (int32)(Ticks % ETimespan::TicksPerSecond); }
	int64 GetTicks() const { return Ticks; }
	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }

	double GetTotalDays() const { return ((double)Ticks / ETimespan::TicksPerDay); }
	double GetTotalHours() const { return ((double)Ticks / ETimespan::TicksPerHour); }
	double GetTotalMicroseconds() const { return ((double)Ticks / ETimespan::TicksPerMicrosecond); }
	double GetTotalMilliseconds() const { return ((double)Ticks / ETimespan::TicksPerMillisecond); }
	double GetTotalMinutes() const { return ((double)Ticks / ETimespan::TicksPerMinute); }
	double GetTotalSeconds() const { return ((double)Ticks / ETimespan::TicksPerSecond); }
	bool IsZero() const { return (Ticks == 0LL); }

	/** "[-|+]d.hh:mm:ss.fff", leaving out the days when there are none. */
	CORE_API FString ToString() const;
	/**
	 * Formats with %d (days), %D (days, 8 digits), %h, %m, %s (two digits each), %f (milliseconds), %u
	 * (microseconds), %n (nanoseconds), %t (ticks); the text always starts with '+' or '-'.
	 */
	CORE_API FString ToString(const TCHAR* Format) const;
	/** Reads "[-][d.]hh:mm:ss[.fff]" (the text of ToString). */
	static CORE_API bool Parse(const FString& TimespanString, FTimespan& OutTimespan);

	static FTimespan FromDays(double Days) { return FTimespan((int64)FMath::RoundHalfFromZero(Days * (double)ETimespan::TicksPerDay)); }
	static FTimespan FromHours(double Hours) { return FTimespan((int64)FMath::RoundHalfFromZero(Hours * (double)ETimespan::TicksPerHour)); }
	static FTimespan FromMinutes(double Minutes) { return FTimespan((int64)FMath::RoundHalfFromZero(Minutes * (double)ETimespan::TicksPerMinute)); }
	static FTimespan FromSeconds(double Seconds) { return FTimespan((int64)FMath::RoundHalfFromZero(Seconds * (double)ETimespan::TicksPerSecond)); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FTimespan((int64)FMath::RoundHalfFromZero(Milliseconds * (double)ETimespan::TicksPerMillisecond)); }
	static FTimespan FromMicroseconds(double Microseconds) { return FTimespan((int64)FMath::RoundHalfFromZero(Microseconds * (double)ETimespan::TicksPerMicrosecond)); }
	static FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }
	static FTimespan Zero() { return FTimespan(0); }
	static double Ratio(FTimespan Dividend, FTimespan Divisor) { return (double)Dividend.GetTicks() / (double)Divisor.GetTicks(); }

	friend FORCEINLINE uint32 GetTypeHash(const FTimespan& Timespan)
	{
		return GetTypeHash(Timespan.Ticks);
	}

private:
	CORE_API void Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

	int64 Ticks;
};

FORCEINLINE FTimespan operator*(float Scalar, const FTimespan& Timespan)
{
	return Timespan.operator*(Scalar);
}
