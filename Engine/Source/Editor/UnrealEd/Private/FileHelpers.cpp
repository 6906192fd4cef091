/*
 * Opens and saves editor maps and writes other packages. LoadMap first checks that the target file
 * parses and holds a world, and only then destroys the open map. It loads the new map, or opens a
 * blank one if that load fails, and reports the change through FEditorDelegates and
 * NotifyLevelEditorMapChanged. SaveLevel works out the target file, moving the package and world
 * when the name differs, and writes the map between PreSaveWorld and PostSaveWorld. Every package
 * save goes through SaveOnePackage, which hands packages holding a world to SaveLevel and writes
 * the rest directly.
 */
#include "FileHelpers.h"
#include "AssetRegistry/PackageTextFormat.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameMapsSettings.h"
#include "LevelEditorNotify.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "StandInPackages.h"
#include "UnrealEdLog.h"
#include "UObject/Package.h"

namespace
{
	/** Whether the file is a readable map, before the open map is torn down for it; the reason otherwise. */
	bool CheckMapFile(const FString& PackageName, FString& OutReason)
	{
		FString Filename;
		// When the package exists, DoesPackageExist also fills Filename with its path on disk;
		// parsing below needs that path.
		if (!FPackageName::DoesPackageExist(PackageName, nullptr, &Filename))
		{
			OutReason = FString::Printf(TEXT("the map %s has no file"), *PackageName);
			return false;
		}
		TArray<FPackageTextObject> Objects;
		// On a parse failure, OutReason is left as ParseFile set it.
		if (!FPackageTextFormat::ParseFile(Filename, Objects, OutReason))
		{
			return false;
		}
		for (const FPackageTextObject& Object : Objects)
		{
			// The world is found by its class path; the first match is enough, and other objects
			// in the file are ignored.
			if (Object.ClassPath == TEXT("/Script/Engine.World"))
			{
				return true;
			}
		}
		OutReason = FString::Printf(TEXT("%s holds no world"), *Filename);
		return false;
	}
}

bool FEditorFileUtils::LoadMap(const FString& Filename, bool LoadAsTemplate, const bool bShowProgress)
{
	if (!GEditor)
	{
		UE_LOG(LogEditor, Error, TEXT("LoadMap('%s'): there is no editor."), *Filename);
		return false;
	}
	// A queued session counts as running, because it would start next tick on an editor world that
	// this load is about to destroy.
	if (GEditor->PlayWorld || GEditor->IsPlaySessionRequestQueued())
	{
		UE_LOG(LogEditor, Warning, TEXT("LoadMap('%s'): a map cannot be opened while a play session runs."), *Filename);
		return false;
	}
	FString PackageName;
	FString Reason;
	// Filename may already be a long package name or a file under a content folder; either way,
	// PackageName is the long name used below.
	if (!FPackageName::TryConvertToLongPackageName(Filename, PackageName))
	{
		UE_LOG(LogEditor, Error, TEXT("LoadMap('%s'): not a map package nor a file under a content folder."), *Filename);
		return false;
	}
	// This check runs before teardown, so a missing, unparsable or world-less file leaves the
	// current map open.
	if (!CheckMapFile(PackageName, Reason))
	{
		UE_LOG(LogEditor, Error, TEXT("LoadMap('%s'): %s; the open map stays."), *Filename, *Reason);
		return false;
	}

	// From here on the old map is gone; any later failure ends in a blank map, never the old one.
	GEditor->EditorDestroyWorld(GEditor->GetEditorWorldContext(), FText::FromString(TEXT("Opening a map")));
	// Frees what the destroyed world left before the new map loads, sparing objects that carry the
	// keep flags.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	UWorld* World = FStandInPackages::LoadMap(PackageName, EWorldType::Editor, Reason);
	if (!World)
	{
		UE_LOG(LogEditor, Error, TEXT("LoadMap('%s'): %s; a blank map opens instead."), *Filename, *Reason);
		// The editor gets a blank world, yet the function still returns false, so callers must not
		// read false as "nothing changed".
		World = UWorld::CreateWorld(EWorldType::Editor, false);
		GEditor->SetEditorWorld(World);
		FEditorDelegates::MapChange.Broadcast(MapChangeEventFlags::NewMap);
		NotifyLevelEditorMapChanged(World, EMapChangeType::NewMap);
		return false;
	}
	GEditor->SetEditorWorld(World);
	UE_LOG(LogEditor, Display, TEXT("Opened map %s."), *PackageName);
	// Only a successful load fires OnMapOpened; both paths fire MapChange, but the level editor
	// hears LoadMap here and NewMap on the fallback.
	FEditorDelegates::OnMapOpened.Broadcast(Filename, LoadAsTemplate);
	FEditorDelegates::MapChange.Broadcast(MapChangeEventFlags::NewMap);
	NotifyLevelEditorMapChanged(World, EMapChangeType::LoadMap);
	return true;
}

void FEditorFileUtils::LoadDefaultMapAtStartup()
{
	const FString StartupMap = GetDefault<UGameMapsSettings>()->EditorStartupMap.GetLongPackageName();
	// An unset startup map gives an empty long package name.
	if (StartupMap.IsEmpty())
	{
		UE_LOG(LogEditor, Log, TEXT("No editor startup map is set; the editor starts with a blank map."));
		return;
	}
	// The result is not checked; LoadMap logs its own failures.
	LoadMap(StartupMap);
}

bool FEditorFileUtils::SaveLevel(ULevel* Level, const FString& DefaultFilename, FString* OutSavedFilename)
{
	// A null level and a level with no owning world are both rejected here.
	UWorld* World = Level ? Level->OwningWorld : nullptr;
	if (!World)
	{
		UE_LOG(LogEditor, Error, TEXT("SaveLevel: no level, or a level without a world."));
		return false;
	}
	if (World->WorldType == EWorldType::PIE)
	{
		UE_LOG(LogEditor, Error, TEXT("SaveLevel: a play-in-editor world is not saved."));
		return false;
	}
	UPackage* Package = World->GetOutermost();
	// An empty DefaultFilename means saving to the package's existing file, resolved in the else
	// branch below.
	FString Filename = DefaultFilename;
	if (!Filename.IsEmpty())
	{
		if (!Filename.EndsWith(FPackageName::GetMapPackageExtension()))
		{
			// A name without the map extension gets it appended, so ".../Content/Maps/Arena"
			// becomes "Arena" plus the extension in the same folder.
			Filename += FPackageName::GetMapPackageExtension();
		}
		FString NewPackageName;
		if (!FPackageName::TryConvertFilenameToLongPackageName(Filename, NewPackageName))
		{
			UE_LOG(LogEditor, Error, TEXT("SaveLevel: %s is not under a content folder."), *Filename);
			return false;
		}
		// The same package name just overwrites its own file, with no rename.
		if (NewPackageName != Package->GetName())
		{
			// Saving under another name moves the map to that package; the world takes the map's name.
			if (FindPackage(nullptr, *NewPackageName))
			{
				// Renaming onto a loaded package would clash with it, so the save is refused
				// before anything is renamed.
				UE_LOG(LogEditor, Error, TEXT("SaveLevel: the package %s is loaded already; the map is not saved there."), *NewPackageName);
				return false;
			}
			// No redirector is left at the old name; the world is renamed to the package's short
			// name so it stays the package's asset.
			Package->Rename(*NewPackageName, nullptr, REN_DontCreateRedirectors);
			World->Rename(*FPackageName::GetShortName(NewPackageName), nullptr, REN_DontCreateRedirectors);
		}
	}
	else if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename, FPackageName::GetMapPackageExtension()))
	{
		// Without a given filename, the package name must map to a file path, or there is nowhere
		// to write.
		UE_LOG(LogEditor, Error, TEXT("SaveLevel: the map %s has no file yet; give one."), *Package->GetName());
		return false;
	}
	const uint32 SaveFlags = 0;
	// Order: PreSaveWorld, the level editor's SaveMap notice, the write, then PostSaveWorld with
	// the result, which fires on failure too.
	FEditorDelegates::PreSaveWorld.Broadcast(SaveFlags, World);
	NotifyLevelEditorMapChanged(World, EMapChangeType::SaveMap);
	// The map is its world and what the world reaches through saved properties: its level, the level's actors and
	// theirs. What only lives in the world (an editor panel's widget made there) stays out.
	const bool bSaved = FStandInPackages::SavePackage(Package, World, RF_Standalone, Filename);
	FEditorDelegates::PostSaveWorld.Broadcast(SaveFlags, World, bSaved);
	// The out filename is written only when the save succeeded.
	if (bSaved && OutSavedFilename)
	{
		*OutSavedFilename = Filename;
	}
	return bSaved;
}

bool FEditorFileUtils::SaveCurrentLevel()
{
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	// Returns false when there is no editor or no editor world.
	return World && SaveLevel(World->PersistentLevel);
}

FString FEditorFileUtils::GetFilename(const FName& PackageName)
{
	FString Filename;
	// The return value is ignored; Filename stays empty when no file exists for the package.
	FPackageName::DoesPackageExist(PackageName.ToString(), nullptr, &Filename);
	return Filename;
}

FString FEditorFileUtils::GetFilename(UObject* LevelObject)
{
	// Looks up the object's outermost package; a null object gives an empty string.
	return LevelObject ? GetFilename(LevelObject->GetOutermost()->GetFName()) : FString();
}

namespace
{
	/** A package the editor can write: not transient, not compiled in, not a play-in-editor copy, not pending kill. */
	bool IsSavablePackage(UPackage* Package)
	{
		// Besides the flags, the name prefixes "/Temp/" and "/Script/" also exclude a package.
		return Package && Package != GetTransientPackage() && !Package->IsPendingKill() && !Package->HasAnyPackageFlags((EPackageFlags)(PKG_CompiledIn | PKG_PlayInEditor)) && !Package->GetName().StartsWith(TEXT("/Temp/")) && !Package->GetName().StartsWith(TEXT("/Script/"));
	}

	bool SaveOnePackage(UPackage* Package)
	{
		if (!IsSavablePackage(Package))
		{
			UE_LOG(LogEditor, Error, TEXT("Package %s cannot be saved: transient, script and play-in-editor packages are not written."), *GetNameSafe(Package));
			return false;
		}
		// A package holding a world is saved as a map, so map events fire and the map extension is
		// used.
		if (UWorld* World = UWorld::FindWorldInPackage(Package))
		{
			return FEditorFileUtils::SaveLevel(World->PersistentLevel);
		}
		FString Filename;
		// An existing file path wins; otherwise a new path with the asset extension is derived. It
		// fails only when both fail.
		if (!FPackageName::DoesPackageExist(Package->GetName(), nullptr, &Filename) && !FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename, FPackageName::GetAssetPackageExtension()))
		{
			UE_LOG(LogEditor, Error, TEXT("Package %s cannot be saved: it is not under a mounted content root."), *Package->GetName());
			return false;
		}
		// The asset of the package is the object named like it, when there is one.
		UObject* Asset = StaticFindObjectFast(nullptr, Package, FName(*FPackageName::GetShortName(Package->GetName())));
		// Asset is null when no object shares the package's short name; errors go to GLog.
		return UPackage::SavePackage(Package, Asset, RF_Standalone, *Filename, GLog);
	}

	void GetDirtyPackages(bool bMaps, TArray<UPackage*>& OutDirtyPackages)
	{
		// Visits every package in memory, not only those listed anywhere.
		ForEachObjectOfClass(UPackage::StaticClass(), [bMaps, &OutDirtyPackages](UObject* Object)
		{
			UPackage* Package = static_cast<UPackage*>(Object);
			// bMaps picks packages with a world (true) or without one (false), so the two
			// gatherers never return the same package.
			if (Package->IsDirty() && IsSavablePackage(Package) && (UWorld::FindWorldInPackage(Package) != nullptr) == bMaps)
			{
				// Results are appended; the caller's array is not cleared first.
				OutDirtyPackages.Add(Package);
			}
		});
	}
}

FEditorFileUtils::EPromptReturnCode FEditorFileUtils::PromptForCheckoutAndSave(const TArray<UPackage*>& PackagesToSave, bool bCheckDirty, bool bPromptToSave, TArray<UPackage*>* OutFailedPackages, bool bAlreadyCheckedOut, bool bCanBeDeclined)
{
	bool bAllSaved = true;
	for (UPackage* Package : PackagesToSave)
	{
		// A null package is not skipped; SaveOnePackage reports it as failed, but it is never
		// added to OutFailedPackages.
		if (Package && bCheckDirty && !Package->IsDirty())
		{
			continue;
		}
		// One failure does not stop the remaining packages from being saved.
		if (!SaveOnePackage(Package))
		{
			bAllSaved = false;
			if (OutFailedPackages && Package)
			{
				OutFailedPackages->Add(Package);
			}
		}
	}
	// An empty list, or one whose packages were all clean and skipped, yields PR_Success.
	return bAllSaved ? PR_Success : PR_Failure;
}

bool FEditorFileUtils::SaveDirtyPackages(const bool bPromptUserToSave, const bool bSaveMapPackages, const bool bSaveContentPackages, const bool bFastSave, const bool bNotifyNoPackagesSaved, const bool bCanBeDeclined, bool* bOutPackagesNeededSaving)
{
	TArray<UPackage*> Dirty;
	if (bSaveMapPackages)
	{
		// Map packages come first, then content packages, in one array.
		GetDirtyWorldPackages(Dirty);
	}
	if (bSaveContentPackages)
	{
		GetDirtyContentPackages(Dirty);
	}
	if (bOutPackagesNeededSaving)
	{
		*bOutPackagesNeededSaving = Dirty.Num() > 0;
	}
	// With nothing dirty this returns true without saving; otherwise dirtiness is checked again
	// per package.
	return Dirty.Num() == 0 || PromptForCheckoutAndSave(Dirty, true, bPromptUserToSave, nullptr, false, bCanBeDeclined) == PR_Success;
}

void FEditorFileUtils::GetDirtyWorldPackages(TArray<UPackage*>& OutDirtyPackages)
{
	GetDirtyPackages(true, OutDirtyPackages);
}

void FEditorFileUtils::GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages)
{
	GetDirtyPackages(false, OutDirtyPackages);
}

UWorld* UEditorLoadingAndSavingUtils::LoadMap(const FString& Filename)
{
	if (!FEditorFileUtils::LoadMap(Filename))
	{
		return nullptr;
	}
	// After a successful load, returns the new editor world.
	return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
}

bool UEditorLoadingAndSavingUtils::SaveMap(UWorld* World, const FString& AssetPath)
{
	if (!World)
	{
		UE_LOG(LogEditor, Error, TEXT("SaveMap: no world."));
		return false;
	}
	FString Filename;
	// An empty AssetPath leaves Filename empty, so SaveLevel writes the map to its package's
	// existing file.
	if (!AssetPath.IsEmpty() && !FPackageName::TryConvertLongPackageNameToFilename(AssetPath, Filename, FPackageName::GetMapPackageExtension()))
	{
		UE_LOG(LogEditor, Error, TEXT("SaveMap: %s is not a package under a mounted content root."), *AssetPath);
		return false;
	}
	return FEditorFileUtils::SaveLevel(World->PersistentLevel, Filename);
}

bool UEditorLoadingAndSavingUtils::SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty)
{
	// bOnlyDirty becomes the dirtiness check; no prompt is asked for.
	return FEditorFileUtils::PromptForCheckoutAndSave(PackagesToSave, bOnlyDirty, false) == FEditorFileUtils::PR_Success;
}

bool UEditorLoadingAndSavingUtils::SaveDirtyPackages(const bool bSaveMapPackages, const bool bSaveContentPackages)
{
	return FEditorFileUtils::SaveDirtyPackages(false, bSaveMapPackages, bSaveContentPackages);
}

bool UEditorLoadingAndSavingUtils::SaveCurrentLevel()
{
	return FEditorFileUtils::SaveCurrentLevel();
}

void UEditorLoadingAndSavingUtils::GetDirtyMapPackages(TArray<UPackage*>& OutDirtyPackages)
{
	FEditorFileUtils::GetDirtyWorldPackages(OutDirtyPackages);
}

void UEditorLoadingAndSavingUtils::GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages)
{
	FEditorFileUtils::GetDirtyContentPackages(OutDirtyPackages);
}
