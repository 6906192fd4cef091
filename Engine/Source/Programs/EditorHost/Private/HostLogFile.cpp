#include "HostLogFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include <mutex>

namespace
{
	std::mutex GLogFileMutex;
}

FHostLogFile::FHostLogFile(const FString& InFilename)
	: Filename(InFilename)
{
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
	File = std::fopen(TCHAR_TO_UTF8(*Filename), "w");
	WriteRaw(FString::Printf(TEXT("Log file open, %s"), FPlatformTime::StrTimestamp()));
}

FHostLogFile::~FHostLogFile()
{
	WriteRaw(FString::Printf(TEXT("Log file closed, %s"), FPlatformTime::StrTimestamp()));
	if (File)
	{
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
