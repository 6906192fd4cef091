/*
 * Limits log lines caused by other machines, under one lock: Allow keys a table by sender and
 * kind, holds back and counts lines inside the interval, and when the table is full drops expired
 * entries before it admits a new key.
 */
#include "NorvoPeerLogLimiter.h"

#include "Misc/ScopeLock.h"

FNorvoPeerLogLimiter::FNorvoPeerLogLimiter(double InIntervalSeconds)
	: IntervalSeconds(InIntervalSeconds)
{
}

bool FNorvoPeerLogLimiter::Allow(const FString& Sender, const FString& Kind, double NowSeconds, int32& OutSuppressed)
{
	OutSuppressed = 0;
	const FString Key = Sender + TEXT("|") + Kind;
	FScopeLock ScopeLock(&Lock);
	if (FEntry* Entry = Entries.Find(Key))
	{
		// Inside the interval, with 2 s and a line written at 10.0, a line at 11.5 is held back
		// and counted.
		if (NowSeconds - Entry->LastWrittenSeconds < IntervalSeconds)
		{
			++Entry->Suppressed;
			return false;
		}
		OutSuppressed = Entry->Suppressed;
		Entry->LastWrittenSeconds = NowSeconds;
		Entry->Suppressed = 0;
		return true;
	}
	if (Entries.Num() >= MaxEntries)
	{
		// Entries whose interval is over hold nothing a new line would not report; only their held-back counts go.
		for (auto It = Entries.CreateIterator(); It; ++It)
		{
			if (NowSeconds - It.Value().LastWrittenSeconds >= IntervalSeconds)
			{
				It.RemoveCurrent();
			}
		}
		if (Entries.Num() >= MaxEntries)
		{
			// A new key is refused without being counted when every entry is still live.
			return false;
		}
	}
	FEntry& Added = Entries.Add(Key);
	Added.LastWrittenSeconds = NowSeconds;
	return true;
}

void FNorvoPeerLogLimiter::Reset()
{
	FScopeLock ScopeLock(&Lock);
	Entries.Reset();
}
