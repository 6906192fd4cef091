#pragma once

#include "CoreMinimal.h"
#include <gtest/gtest.h>
#include "EngineTestPrinters.h"
#include <mutex>

/** One captured log line. */
struct FCapturedLogLine
{
	FName Category;
	ELogVerbosity::Type Verbosity;
	FString Text;
};

/** Attaches to GLog for its lifetime and keeps every line, so a test can check what was logged. */
class FLogCapture : public FOutputDevice
{
public:
	FLogCapture();
	~FLogCapture() override;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	TArray<FCapturedLogLine> GetLines() const;
	/** Lines containing Text (ignoring case), optionally only of one category and verbosity. */
	int32 Count(const FString& Text, FName Category = NAME_None, int32 Verbosity = -1) const;
	/** Index of the first captured line containing Text, or INDEX_NONE: lets tests check the order of events. */
	int32 IndexOf(const FString& Text) const;
	bool Contains(const FString& Text, FName Category = NAME_None, int32 Verbosity = -1) const { return Count(Text, Category, Verbosity) > 0; }
	int32 CountAtVerbosity(ELogVerbosity::Type Verbosity, FName Category = NAME_None) const;
	FString Dump() const;
	void Clear();

private:
	mutable std::mutex Mutex;
	TArray<FCapturedLogLine> Lines;
};
