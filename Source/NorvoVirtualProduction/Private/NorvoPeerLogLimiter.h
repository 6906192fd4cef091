#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"

/**
 * Keeps the log lines that other machines cause from flooding the log: at most one line per sender and kind in each
 * interval. The lines held back are counted, and the count is handed to the next line of that sender and kind that
 * may be written. Safe to use from any thread.
 */
class NORVOVIRTUALPRODUCTION_API FNorvoPeerLogLimiter
{
public:
	explicit FNorvoPeerLogLimiter(double InIntervalSeconds);

	/**
	 * Whether a line of this kind from this sender may be written at NowSeconds (a steady clock, such as
	 * FPlatformTime::Seconds). When it may, OutSuppressed is the number of its lines held back since the last one written.
	 */
	bool Allow(const FString& Sender, const FString& Kind, double NowSeconds, int32& OutSuppressed);

	/** Forgets every sender: the next line of each may be written. */
	void Reset();

private:
	struct FEntry
	{
		double LastWrittenSeconds = 0.0;
		int32 Suppressed = 0;
	};

	/** Senders are few (the configured engines), but the table stays bounded whatever comes in. */
	static constexpr int32 MaxEntries = 1024;

	const double IntervalSeconds;
	FCriticalSection Lock;
	TMap<FString, FEntry> Entries;
};
