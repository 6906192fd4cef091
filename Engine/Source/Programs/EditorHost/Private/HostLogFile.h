#pragma once

#include "CoreMinimal.h"
#include <cstdio>

/**
 * Writes every log line to a file in the engine's format ("[date-time UTC][frame]Category: Verbosity: text"), between
 * the engine's "Log file open" and "Log file closed" lines, flushed line by line so the file is complete whenever
 * the process ends.
 */
class FHostLogFile : public FOutputDevice
{
public:
	/** Creates the file's folder and the file (replacing an older log); IsOpen tells whether that worked. */
	explicit FHostLogFile(const FString& InFilename);
	virtual ~FHostLogFile();

	bool IsOpen() const { return File != nullptr; }
	const FString& GetFilename() const { return Filename; }

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;

private:
	/** Writes Line as it is. */
	void WriteRaw(const FString& Line);

	FString Filename;
	FILE* File = nullptr;
};
