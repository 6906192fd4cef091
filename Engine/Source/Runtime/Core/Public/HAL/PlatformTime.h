#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include <time.h>

/**
 * Clocks of the platform. Seconds and the cycle counters come from the monotonic clock, so they never step back
 * when the wall clock is changed; SystemTime and UtcTime read the wall clock.
 */
struct CORE_API FPlatformTime
{
	/** Seconds since an arbitrary start, at sub-microsecond resolution. */
	static FORCEINLINE double Seconds()
	{
		struct timespec Ts;
		clock_gettime(CLOCK_MONOTONIC, &Ts);
		return (double)Ts.tv_sec + (double)Ts.tv_nsec / 1e9;
	}

	/** A counter in microseconds that wraps every 71 minutes; differences of nearby reads are right across a wrap. */
	static FORCEINLINE uint32 Cycles()
	{
		struct timespec Ts;
		clock_gettime(CLOCK_MONOTONIC, &Ts);
		return (uint32)((uint64)Ts.tv_sec * 1000000ULL + (uint64)Ts.tv_nsec / 1000ULL);
	}

	/** A counter in 100-nanosecond units. */
	static FORCEINLINE uint64 Cycles64()
	{
		struct timespec Ts;
		clock_gettime(CLOCK_MONOTONIC, &Ts);
		return (uint64)Ts.tv_sec * 10000000ULL + (uint64)Ts.tv_nsec / 100ULL;
	}

	static FORCEINLINE double GetSecondsPerCycle() { return 1.0e-6; }
	static FORCEINLINE double GetSecondsPerCycle64() { return 1.0e-7; }
	static FORCEINLINE float ToMilliseconds(const uint32 Cycles) { return (float)(double)(GetSecondsPerCycle() * 1000.0 * Cycles); }
	static FORCEINLINE float ToSeconds(const uint32 Cycles) { return (float)(double)(GetSecondsPerCycle() * Cycles); }
	static FORCEINLINE double ToMilliseconds64(const uint64 Cycles) { return GetSecondsPerCycle64() * 1000.0 * (double)Cycles; }
	static FORCEINLINE double ToSeconds64(const uint64 Cycles) { return GetSecondsPerCycle64() * (double)Cycles; }

	/** Starts the clocks; returns Seconds(). */
	static double InitTiming() { return Seconds(); }

	/** Local wall-clock time. DayOfWeek counts from Sunday = 0. */
	static void SystemTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec);
	/** UTC wall-clock time. DayOfWeek counts from Sunday = 0. */
	static void UtcTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec);

	/** Local date as "MM/DD/YY". */
	static TCHAR* StrDate(TCHAR* Dest, SIZE_T DestSize);
	/** Local time as "HH:MM:SS". */
	static TCHAR* StrTime(TCHAR* Dest, SIZE_T DestSize);
	/** "MM/DD/YY HH:MM:SS" in a buffer owned by the calling thread. */
	static const TCHAR* StrTimestamp();
	/** A duration for people: "%.3f s", "%.3f ms" or "%.3f us", or minutes and hours for long ones. */
	static FString PrettyTime(double Seconds);
};
