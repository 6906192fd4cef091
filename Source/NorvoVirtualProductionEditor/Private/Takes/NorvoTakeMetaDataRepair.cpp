#include "NorvoVirtualProductionEditorModule.h"

#include "HAL/FileManager.h"
#include "IAssetRegistry.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoRecorder.h"
#include "NorvoSavedTakeFile.h"
#include "TakeMetaData.h"
#include "Takes/NorvoTakeMetaData.h"

// A take is saved in two steps: its package, then its metadata text files. An engine stopped between the two (killed,
// or out of power) leaves a take without its text files; the next start writes them from the take, and removes what a
// save stopped before its package took its name left.

namespace
{
	/** The folder under the project's content where the recorder saves its takes, a folder a day. */
	const TCHAR* const SavedTakesPath = TEXT("/Game/Takes");

	/**
	 * The names of the takes that have a metadata file in Folder: "<camera>_<take>.txt" (a camera's word holds no "_")
	 * or "<take>.txt" for a take without a camera.
	 */
	TSet<FString> TakesWithMetadataFiles(const TArray<FString>& Files)
	{
		TSet<FString> Takes;
		for (const FString& File : Files)
		{
			if (!File.EndsWith(TEXT(".txt")))
			{
				continue;
			}
			const FString BaseName = FPaths::GetBaseFilename(File);
			Takes.Add(BaseName);
			FString Camera;
			FString Take;
			if (BaseName.Split(TEXT("_"), &Camera, &Take))
			{
				Takes.Add(Take);
			}
		}
		return Takes;
	}
}

void FNorvoVirtualProductionEditorModule::RepairTakeMetaDataFiles()
{
	IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
	if (!AssetRegistry)
	{
		return;
	}
	FARFilter Filter;
	Filter.PackagePaths.Add(FName(SavedTakesPath));
	Filter.bRecursivePaths = true;
	Filter.ClassNames.Add(ULevelSequence::StaticClass()->GetFName());
	TArray<FAssetData> Takes;
	AssetRegistry->GetAssets(Filter, Takes);

	// Each folder is listed once; only a take without any metadata file is loaded.
	TMap<FString, TSet<FString>> DocumentedTakesByFolder;
	for (const FAssetData& Take : Takes)
	{
		FString PackageFile;
		if (!FPackageName::TryConvertLongPackageNameToFilename(Take.PackageName.ToString(), PackageFile, FPackageName::GetAssetPackageExtension()) || !FPaths::FileExists(PackageFile))
		{
			continue;
		}
		const FString Folder = FPaths::GetPath(PackageFile);
		const TSet<FString>* Documented = DocumentedTakesByFolder.Find(Folder);
		if (!Documented)
		{
			// Listed once for both: its metadata files, and what a save cut short left (another engine's save in
			// progress is never an hour old).
			TArray<FString> Files;
			IFileManager::Get().FindFiles(Files, *(Folder / TEXT("*")), true, false);
			Documented = &DocumentedTakesByFolder.Add(Folder, TakesWithMetadataFiles(Files));
			NorvoSavedTakeFile::RemoveLeftovers(Folder, Files, FTimespan::FromHours(1.0));
		}
		// Its files carry its name as a file name can: a take an earlier build saved may hold a control character.
		const FString Name = UNorvoRecorder::GetTakeFilesName(Take.AssetName.ToString());
		if (Documented->Contains(Name))
		{
			continue;
		}
		ULevelSequence* Sequence = Cast<ULevelSequence>(Take.GetAsset());
		const TCHAR* Unwritable = !Sequence ? TEXT("the take could not be loaded")
			: !Sequence->FindMetaData<UNorvoTakeMetaData>() || !Sequence->FindMetaData<UTakeMetaData>() ? TEXT("the take holds no take metadata")
			: !WriteTakeMetaDataFile(Sequence) ? TEXT("the file could not be written (see above)") : nullptr;
		if (Unwritable)
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("The take %s has no metadata file, and none can be written from it: %s"), *Take.PackageName.ToString(), Unwritable);
			continue;
		}
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("The take %s was saved without its metadata file (its engine stopped before writing it): the file is written now, from the take"), *Take.PackageName.ToString());
	}
}
