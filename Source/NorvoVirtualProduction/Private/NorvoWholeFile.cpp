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

	/** Makes the folders Filename is missing, outermost first; false when one could not be made. OutMade lists those made. */
	bool MakeMissingFolders(const FString& Filename, TArray<FString>& OutMade)
	{
		IFileManager& FileManager = IFileManager::Get();
		const NorvoWholeFile::FMissingFolders Missing = NorvoWholeFile::FindMissingFolders(Filename);
		FString Folder = Missing.Existing;
		for (const FString& Name : Missing.Names)
		{
			if (!Folder.EndsWith(TEXT("/")))
			{
				Folder += TEXT("/");
			}
			Folder += Name;
			if (!FileManager.MakeDirectory(*Folder, false))
			{
				return false;
			}
			OutMade.Add(Folder);
		}
		return true;
	}

	/**
	 * Runs Write on a temporary file beside Filename, then moves it into place; neither the temporary file nor a folder
	 * made for the file stays when the write fails.
	 */
	template <typename WriteType>
	bool SaveThroughTempFile(const FString& Filename, bool bReplaceExisting, WriteType Write)
	{
		IFileManager& FileManager = IFileManager::Get();
		if (!bReplaceExisting && FileManager.FileExists(*Filename))
		{
			return false;
		}
		TArray<FString> MadeFolders;
		const FString TempFilename = MakeTempFilename(Filename);
		if (MakeMissingFolders(Filename, MadeFolders) && Write(TempFilename) && FileManager.Move(*Filename, *TempFilename, bReplaceExisting, true))
		{
			return true;
		}
		FileManager.Delete(*TempFilename, false, true, true);
		for (int32 Index = MadeFolders.Num() - 1; Index >= 0; --Index)
		{
			FileManager.DeleteDirectory(*MadeFolders[Index], false, false);
		}
		return false;
	}
}

NorvoWholeFile::FMissingFolders NorvoWholeFile::FindMissingFolders(const FString& Filename)
{
	// From the top down, so that a long run of missing folders costs one lookup, not one each. The path's root (the
	// "/", a drive's "C:/", a network share's "//server/share") is where a path starts, never a folder to make.
	IFileManager& FileManager = IFileManager::Get();
	const FString Folder = FPaths::GetPath(Filename);
	FMissingFolders Missing;
	int32 ExistingEnd = 0;
	if (Folder.StartsWith(TEXT("//")))
	{
		int32 Slashes = 0;
		while (ExistingEnd < Folder.Len() && (Folder[ExistingEnd] != TEXT('/') || ++Slashes < 4))
		{
			++ExistingEnd;
		}
	}
	else if (Folder.Len() >= 2 && Folder[1] == TEXT(':'))
	{
		ExistingEnd = Folder.Len() >= 3 && Folder[2] == TEXT('/') ? 3 : 2;
	}
	else if (Folder.StartsWith(TEXT("/")))
	{
		ExistingEnd = 1;
	}
	for (int32 Index = ExistingEnd + 1; Index <= Folder.Len(); ++Index)
	{
		if (Index < Folder.Len() && Folder[Index] != TEXT('/'))
		{
			continue;
		}
		if (!FileManager.DirectoryExists(*Folder.Left(Index)))
		{
			Missing.Existing = Folder.Left(ExistingEnd);
			Folder.RightChop(ExistingEnd).ParseIntoArray(Missing.Names, TEXT("/"), true);
			return Missing;
		}
		ExistingEnd = Index;
	}
	Missing.Existing = Folder;
	return Missing;
}

bool NorvoWholeFile::SaveBytes(const TArray<uint8>& Bytes, const FString& Filename, bool bReplaceExisting)
{
	return SaveThroughTempFile(Filename, bReplaceExisting, [&Bytes](const FString& TempFilename) { return FFileHelper::SaveArrayToFile(Bytes, *TempFilename); });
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
