#include "HostLogFile.h"
#include "HAL/FileManager.h"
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
}

FHostLogFile::~FHostLogFile()
{
	if (File)
	{
		std::fclose(File);
	}
}

void FHostLogFile::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	if (!File)
	{
		return;
	}
	const FString Line = FOutputDeviceHelper::FormatLogLine(Verbosity, Category, V);
	std::lock_guard<std::mutex> Lock(GLogFileMutex);
	std::fputs(TCHAR_TO_UTF8(*Line), File);
	std::fputc('\n', File);
	std::fflush(File);
}

void FHostLogFile::Flush()
{
	if (File)
	{
		std::fflush(File);
	}
}
