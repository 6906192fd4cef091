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

	void FinishOrRemoveOne(const StandInWholeFiles::FLeftover& Leftover)
	{
		TArray<FPackageTextObject> Objects;
		FString Error;
		FString Text;
		if (!StandInWholeFiles::ReadLeftover(Leftover, Text))
		{
			Error = FString::Printf(TEXT("cannot read %s"), *Leftover.TempFilename);
		}
		else if (!FPackageTextFormat::Parse(Text, Objects, Error))
		{
			Error = FString::Printf(TEXT("%s: %s"), *Leftover.TempFilename, *Error);
		}
		else
		{
			if (StandInWholeFiles::FinishLeftover(Leftover))
			{
				UE_LOG(LogSavePackage, Warning, TEXT("The save of %s was cut short after the package was written whole: it is finished now"), *Leftover.Filename);
				return;
			}
			UE_LOG(LogSavePackage, Warning, TEXT("The save of %s was cut short after the package was written whole, and cannot be finished: the package is in %s"),
				*Leftover.Filename, *Leftover.TempFilename);
			return;
		}
		if (StandInWholeFiles::RemoveLeftover(Leftover))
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
		if (!PackageSaveLeftoversPrivate::IsPackageFilename(Leftover.Filename))
		{
			if (StandInWholeFiles::RemoveLeftover(Leftover))
			{
				UE_LOG(LogSavePackage, Log, TEXT("Removed %s, left by a save of %s that did not finish"), *Leftover.TempFilename, *Leftover.Filename);
			}
		}
		else if (Leftover.bMarkedBySave)
		{
			PackageSaveLeftoversPrivate::FinishOrRemoveOne(Leftover);
		}
		else
		{
			// Anyone who may write into the content folder may choose this name: only a save's own file takes the
			// package's place.
			UE_LOG(LogSavePackage, Warning, TEXT("%s is named like the temporary file of a save of %s, but no save wrote it: it is left as it is, and so is the package"),
				*Leftover.TempFilename, *Leftover.Filename);
		}
	}
}
