#include "NorvoWholeFile.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	/** Longer than any write of the plugin's files takes. */
	const double LeftoverAgeSeconds = 60.0;

	FString MakeTempFilename(const FString& Filename)
	{
		return FPaths::CreateTempFilename(*FPaths::GetPath(Filename), *(FPaths::GetCleanFilename(Filename) + TEXT(".")), TEXT(".tmp"));
	}

	/** Runs Write on a temporary file beside Filename, then moves it into place; the temporary file never stays. */
	template <typename WriteType>
	bool SaveThroughTempFile(const FString& Filename, bool bReplaceExisting, WriteType Write)
	{
		IFileManager& FileManager = IFileManager::Get();
		if (!bReplaceExisting && FileManager.FileExists(*Filename))
		{
			return false;
		}
		const FString TempFilename = MakeTempFilename(Filename);
		if (Write(TempFilename) && FileManager.Move(*Filename, *TempFilename, bReplaceExisting, true))
		{
			return true;
		}
		FileManager.Delete(*TempFilename, false, true, true);
		return false;
	}
}

bool NorvoWholeFile::SaveBytes(const TArray<uint8>& Bytes, const FString& Filename, bool bReplaceExisting)
{
	return SaveThroughTempFile(Filename, bReplaceExisting, [&Bytes](const FString& TempFilename) { return FFileHelper::SaveArrayToFile(Bytes, *TempFilename); });
}

bool NorvoWholeFile::SaveString(const FString& Text, const FString& Filename, bool bReplaceExisting)
{
	return SaveThroughTempFile(Filename, bReplaceExisting, [&Text](const FString& TempFilename) { return FFileHelper::SaveStringToFile(Text, *TempFilename); });
}

bool NorvoWholeFile::Copy(const FString& Destination, const FString& Source)
{
	return SaveThroughTempFile(Destination, true, [&Source](const FString& TempFilename)
	{
		return IFileManager::Get().Copy(*TempFilename, *Source, true, true) == COPY_OK;
	});
}

void NorvoWholeFile::RemoveLeftovers(const FString& Filename)
{
	IFileManager& FileManager = IFileManager::Get();
	const FString Folder = FPaths::GetPath(Filename);
	TArray<FString> Found;
	FileManager.FindFiles(Found, *(Folder / (FPaths::GetCleanFilename(Filename) + TEXT(".*.tmp"))), true, false);
	for (const FString& Leftover : Found)
	{
		const FString LeftoverPath = Folder / Leftover;
		if (FileManager.GetFileAgeSeconds(*LeftoverPath) > LeftoverAgeSeconds)
		{
			FileManager.Delete(*LeftoverPath, false, true, true);
		}
	}
}
