#include "PackageSaveLeftovers.h"

#include "AssetRegistry/PackageTextFormat.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Misc/StandInWholeFiles.h"

DEFINE_LOG_CATEGORY_STATIC(LogSavePackage, Log, All);

namespace PackageSaveLeftoversPrivate
{
	bool IsPackageFilename(const FString& Filename)
	{
		return Filename.EndsWith(FPackageName::GetAssetPackageExtension()) || Filename.EndsWith(FPackageName::GetMapPackageExtension());
	}

	/** Temporary files of the naming saves used before they carried their process: "<package file>.tmp". */
	TArray<StandInWholeFiles::FLeftover> FindUnnumberedLeftovers(const FString& Folder)
	{
		TArray<StandInWholeFiles::FLeftover> Leftovers;
		TArray<FString> Found;
		IFileManager::Get().FindFilesRecursive(Found, *Folder, TEXT("*.tmp"), true, false);
		Found.Sort();
		for (const FString& TempFilename : Found)
		{
			const FString Filename = TempFilename.LeftChop(4);
			if (IsPackageFilename(Filename))
			{
				Leftovers.Add({TempFilename, Filename});
			}
		}
		return Leftovers;
	}

	void FinishOrRemoveOne(const StandInWholeFiles::FLeftover& Leftover)
	{
		TArray<FPackageTextObject> Objects;
		FString Error;
		if (FPackageTextFormat::ParseFile(Leftover.TempFilename, Objects, Error))
		{
			if (IFileManager::Get().Move(*Leftover.Filename, *Leftover.TempFilename, true, true))
			{
				UE_LOG(LogSavePackage, Warning, TEXT("The save of %s was cut short after the package was written whole: it is finished now"), *Leftover.Filename);
				return;
			}
			UE_LOG(LogSavePackage, Warning, TEXT("The save of %s was cut short after the package was written whole, and cannot be finished: the package is in %s"),
				*Leftover.Filename, *Leftover.TempFilename);
			return;
		}
		if (IFileManager::Get().Delete(*Leftover.TempFilename, false, true, true))
		{
			UE_LOG(LogSavePackage, Warning, TEXT("The save of %s was cut short before the package was written whole (%s): its part is removed"),
				*Leftover.Filename, *Error);
		}
	}
}

void PackageSaveLeftovers::FinishOrRemove(const FString& ContentFolder)
{
	if (ContentFolder.IsEmpty() || !FPaths::DirectoryExists(ContentFolder))
	{
		return;
	}
	for (const StandInWholeFiles::FLeftover& Leftover : StandInWholeFiles::FindLeftovers(ContentFolder))
	{
		if (PackageSaveLeftoversPrivate::IsPackageFilename(Leftover.Filename))
		{
			PackageSaveLeftoversPrivate::FinishOrRemoveOne(Leftover);
		}
		else if (IFileManager::Get().Delete(*Leftover.TempFilename, false, true, true))
		{
			UE_LOG(LogSavePackage, Log, TEXT("Removed %s, left by a save of %s that did not finish"), *Leftover.TempFilename, *Leftover.Filename);
		}
	}
	for (const StandInWholeFiles::FLeftover& Leftover : PackageSaveLeftoversPrivate::FindUnnumberedLeftovers(ContentFolder))
	{
		PackageSaveLeftoversPrivate::FinishOrRemoveOne(Leftover);
	}
}
