#pragma once

#include "CoreMinimal.h"
#include <cstdio>

/**
 * Writes every log line to a file in the engine's format ("[date-time UTC][frame]Category: Verbosity: text"), between
 * the engine's "Log file open" and "Log file closed" lines, flushed line by line so the file is complete whenever
 * the process ends.
 *
 * The log of an earlier run is kept, as the engine keeps it: renamed to <name>-backup-<its time>.log before the new
 * file starts. A log that another running host writes (two hosts on one project) is never touched: this host then
 * writes <name>_2.log, or the next free number. The host holds a lock on its file while it runs, so a host that ended
 * in any way, a crash included, leaves its log to be kept as a backup by the next.
 */
class FHostLogFile : public FOutputDevice
{
public:
	/** Opens this host's log at InFilename, or at the next free number; IsOpen tells whether that worked. */
	explicit FHostLogFile(const FString& InFilename);
	virtual ~FHostLogFile();

	bool IsOpen() const { return File != nullptr; }
	/** The file this host writes (not InFilename when another host writes that). */
	const FString& GetFilename() const { return Filename; }

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;

private:
	/** Writes Line as it is. */
	void WriteRaw(const FString& Line);

	FString Filename;
	FILE* File = nullptr;
};
