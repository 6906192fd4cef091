/*
 * Reads the wall clock with gettimeofday and breaks it into calendar fields in local time or UTC.
 * The string functions format those fields and copy the text into a caller's buffer or a
 * per-thread buffer.
 */
#include "HAL/PlatformTime.h"
#include <sys/time.h>

namespace
{
	// struct tm counts years from 1900 and months from 0, hence the offsets; DayOfWeek stays
	// 0-based from Sunday.
	void BreakDown(bool bLocal, int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec)
	{
		struct timeval Now;
		gettimeofday(&Now, nullptr);
		struct tm Parts;
		if (bLocal)
		{
			localtime_r(&Now.tv_sec, &Parts);
		}
		else
		{
			gmtime_r(&Now.tv_sec, &Parts);
		}
		Year = Parts.tm_year + 1900;
		Month = Parts.tm_mon + 1;
		DayOfWeek = Parts.tm_wday;
		Day = Parts.tm_mday;
		Hour = Parts.tm_hour;
		Min = Parts.tm_min;
		Sec = Parts.tm_sec;
		// Truncated, not rounded: 999999 microseconds gives 999.
		MSec = (int32)(Now.tv_usec / 1000);
	}

	// With a null or zero-sized buffer nothing is written, and Dest is still returned.
	TCHAR* CopyOut(const FString& Text, TCHAR* Dest, SIZE_T DestSize)
	{
		if (Dest != nullptr && DestSize > 0)
		{
			FCString::Strcpy(Dest, DestSize, *Text);
		}
		return Dest;
	}
}

void FPlatformTime::SystemTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec)
{
	BreakDown(true, Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
}

void FPlatformTime::UtcTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec)
{
	BreakDown(false, Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
}

TCHAR* FPlatformTime::StrDate(TCHAR* Dest, SIZE_T DestSize)
{
	int32 Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	SystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	// Month/day/two-digit year, each zero-padded to two digits.
	return CopyOut(FString::Printf(TEXT("%02d/%02d/%02d"), Month, Day, Year % 100), Dest, DestSize);
}

TCHAR* FPlatformTime::StrTime(TCHAR* Dest, SIZE_T DestSize)
{
	int32 Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	SystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	return CopyOut(FString::Printf(TEXT("%02d:%02d:%02d"), Hour, Min, Sec), Dest, DestSize);
}

const TCHAR* FPlatformTime::StrTimestamp()
{
	// Per-thread storage: the pointer returned stays valid until the same thread calls again.
	static thread_local TCHAR Result[1024];
	int32 Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	SystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	CopyOut(FString::Printf(TEXT("%02d/%02d/%02d %02d:%02d:%02d"), Month, Day, Year % 100, Hour, Min, Sec), Result, UE_ARRAY_COUNT(Result));
	return Result;
}

// Picks a unit by size and truncates the rest. For example, 0.0005 gives "500.000 us", 125 gives
// "2 m 5 s" and 3725 gives "1 h 2 m 5 s".
FString FPlatformTime::PrettyTime(double Seconds)
{
	if (Seconds < 1.0)
	{
		const double Milliseconds = Seconds * 1000.0;
		if (Milliseconds < 1.0)
		{
			return FString::Printf(TEXT("%.3f us"), Milliseconds * 1000.0);
		}
		return FString::Printf(TEXT("%.3f ms"), Milliseconds);
	}
	if (Seconds < 60.0)
	{
		return FString::Printf(TEXT("%.3f s"), Seconds);
	}
	if (Seconds < 3600.0)
	{
		const int32 Minutes = (int32)(Seconds / 60.0);
		return FString::Printf(TEXT("%d m %d s"), Minutes, (int32)(Seconds - Minutes * 60.0));
	}
	const int32 Hours = (int32)(Seconds / 3600.0);
	const int32 Minutes = (int32)((Seconds - Hours * 3600.0) / 60.0);
	return FString::Printf(TEXT("%d h %d m %d s"), Hours, Minutes, (int32)(Seconds - Hours * 3600.0 - Minutes * 60.0));
}
