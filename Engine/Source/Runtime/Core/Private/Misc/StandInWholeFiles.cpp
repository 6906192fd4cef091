#include "Misc/StandInWholeFiles.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CString.h"
#include "Misc/Paths.h"

namespace StandInWholeFilesPrivate
{
	const TCHAR* const TempExtension = TEXT(".tmp");
	/** Eight hexadecimal digits of the process, eight of its count. */
	const int32 UniqueDigits = 16;

	bool IsHexDigits(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!FChar::IsHexDigit(Text[Index]))
			{
				return false;
			}
		}
		return true;
	}

	/** The file a temporary file of the naming was written for, and the process that wrote it; false for any other name. */
	bool ParseTempFilename(const FString& TempFilename, FString& OutFilename, uint32& OutProcessId)
	{
		const int32 SuffixLength = 1 + UniqueDigits + FCString::Strlen(TempExtension);
		if (!TempFilename.EndsWith(TempExtension, ESearchCase::CaseSensitive) || TempFilename.Len() <= SuffixLength)
		{
			return false;
		}
		const int32 DotIndex = TempFilename.Len() - SuffixLength;
		const FString Unique = TempFilename.Mid(DotIndex + 1, UniqueDigits);
		if (TempFilename[DotIndex] != TEXT('.') || !IsHexDigits(Unique))
		{
			return false;
		}
		OutFilename = TempFilename.Left(DotIndex);
		OutProcessId = (uint32)FCString::Strtoui64(*Unique.Left(8), nullptr, 16);
		return !FPaths::GetCleanFilename(OutFilename).IsEmpty();
	}
}

FString StandInWholeFiles::MakeTempFilename(const FString& Filename)
{
	return FPaths::CreateTempFilename(*FPaths::GetPath(Filename), *(FPaths::GetCleanFilename(Filename) + TEXT(".")), StandInWholeFilesPrivate::TempExtension);
}

bool StandInWholeFiles::Save(const FString& Filename, TFunctionRef<bool(const FString& TempFilename)> Write, FString& OutError, bool bReplaceExisting)
{
	const FString TempFilename = MakeTempFilename(Filename);
	if (!Write(TempFilename))
	{
		// Whatever part of it did reach the disk goes: a full disk must not keep half a file beside the whole one.
		IFileManager::Get().Delete(*TempFilename, false, true, true);
		OutError = FString::Printf(TEXT("cannot write %s"), *TempFilename);
		return false;
	}
	if (!IFileManager::Get().Move(*Filename, *TempFilename, bReplaceExisting, true))
	{
		IFileManager::Get().Delete(*TempFilename, false, true, true);
		OutError = FString::Printf(TEXT("cannot replace %s"), *Filename);
		return false;
	}
	return true;
}

TArray<StandInWholeFiles::FLeftover> StandInWholeFiles::FindLeftovers(const FString& Folder)
{
	TArray<FLeftover> Leftovers;
	if (Folder.IsEmpty() || !FPaths::DirectoryExists(Folder))
	{
		return Leftovers;
	}
	TArray<FString> Candidates;
	IFileManager::Get().FindFilesRecursive(Candidates, *Folder, *(FString(TEXT("*")) + StandInWholeFilesPrivate::TempExtension), true, false);
	Candidates.Sort();
	const uint32 ThisProcess = FPlatformProcess::GetCurrentProcessId();
	for (const FString& Candidate : Candidates)
	{
		FLeftover Leftover;
		uint32 ProcessId = 0;
		if (!StandInWholeFilesPrivate::ParseTempFilename(Candidate, Leftover.Filename, ProcessId))
		{
			continue;
		}
		if (ProcessId != ThisProcess && FPlatformProcess::IsApplicationRunning(ProcessId))
		{
			continue;
		}
		Leftover.TempFilename = Candidate;
		Leftovers.Add(MoveTemp(Leftover));
	}
	return Leftovers;
}
