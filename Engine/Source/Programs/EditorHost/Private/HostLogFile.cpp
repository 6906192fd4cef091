#include "HostLogFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::mutex GLogFileMutex;

	/** How many hosts may log into one folder under one name at once, and how often a name is tried again. */
	const int32 MaxLogNumbers = 100;
	const int32 MaxOpenAttempts = 10;

	/** Filename for the Number-th host writing it at once: the first keeps the name, the others add "_<Number>". */
	FString NumberedFilename(const FString& Filename, int32 Number)
	{
		if (Number <= 1)
		{
			return Filename;
		}
		return FPaths::Combine(FPaths::GetPath(Filename), FString::Printf(TEXT("%s_%d%s"), *FPaths::GetBaseFilename(Filename), Number, *FPaths::GetExtension(Filename, true)));
	}

	/** A free name for an earlier log: <name>-backup-<year.month.day-hours.minutes.seconds of its last line>.log. */
	std::string BackupFilename(const FString& Filename, time_t LastWritten)
	{
		tm Local;
		localtime_r(&LastWritten, &Local);
		char Stamp[32];
		std::strftime(Stamp, sizeof(Stamp), "%Y.%m.%d-%H.%M.%S", &Local);
		const FString Stem = FPaths::Combine(FPaths::GetPath(Filename), FPaths::GetBaseFilename(Filename) + TEXT("-backup-") + UTF8_TO_TCHAR(Stamp));
		const FString Extension = FPaths::GetExtension(Filename, true);
		FString Backup = Stem + Extension;
		for (int32 Number = 2; FPaths::FileExists(Backup); ++Number)
		{
			Backup = FString::Printf(TEXT("%s_%d%s"), *Stem, Number, *Extension);
		}
		return TCHAR_TO_UTF8(*Backup);
	}

	bool IsSameFile(const struct stat& A, const struct stat& B)
	{
		return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
	}

	/**
	 * The descriptor of Filename opened for this host alone, locked; -1 when another running host writes it or it
	 * cannot be opened. An earlier run's log found there is renamed to its backup, and a new file made in its place.
	 */
	int OpenForThisHost(const FString& Filename)
	{
		const std::string Path = TCHAR_TO_UTF8(*Filename);
		for (int32 Attempt = 0; Attempt < MaxOpenAttempts; ++Attempt)
		{
			// Never truncated on opening: the file may be another host's.
			const int Descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
			if (Descriptor < 0)
			{
				return -1;
			}
			if (flock(Descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
			{
				close(Descriptor);
				return -1;
			}
			struct stat Opened;
			struct stat Named;
			if (fstat(Descriptor, &Opened) != 0 || stat(Path.c_str(), &Named) != 0 || !IsSameFile(Opened, Named))
			{
				// Another host kept this file as a backup between the open and the lock: the name is free again.
				close(Descriptor);
				continue;
			}
			if (Opened.st_size == 0)
			{
				return Descriptor;
			}
			// A run that has ended, since nothing holds the lock: its log is kept under the time of its last line.
			const bool bKept = rename(Path.c_str(), BackupFilename(Filename, Opened.st_mtime).c_str()) == 0;
			close(Descriptor);
			if (!bKept)
			{
				return -1;
			}
		}
		return -1;
	}
}

FHostLogFile::FHostLogFile(const FString& InFilename)
	: Filename(InFilename)
{
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
	for (int32 Number = 1; Number <= MaxLogNumbers && !File; ++Number)
	{
		const FString Candidate = NumberedFilename(InFilename, Number);
		const int Descriptor = OpenForThisHost(Candidate);
		if (Descriptor >= 0)
		{
			Filename = Candidate;
			File = fdopen(Descriptor, "a");
			if (!File)
			{
				close(Descriptor);
			}
		}
	}
	WriteRaw(FString::Printf(TEXT("Log file open, %s"), FPlatformTime::StrTimestamp()));
}

FHostLogFile::~FHostLogFile()
{
	WriteRaw(FString::Printf(TEXT("Log file closed, %s"), FPlatformTime::StrTimestamp()));
	if (File)
	{
		// Closing releases the lock: the next host keeps this log as a backup.
		std::fclose(File);
	}
}

void FHostLogFile::WriteRaw(const FString& Line)
{
	if (!File)
	{
		return;
	}
	std::lock_guard<std::mutex> Lock(GLogFileMutex);
	std::fputs(TCHAR_TO_UTF8(*Line), File);
	std::fputc('\n', File);
	std::fflush(File);
}

void FHostLogFile::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// As the engine's log file: each line stamped with the time in UTC and the frame it was written in.
	WriteRaw(FOutputDeviceHelper::FormatLogLine(Verbosity, Category, V, ELogTimes::UTC));
}

void FHostLogFile::Flush()
{
	if (File)
	{
		std::fflush(File);
	}
}
