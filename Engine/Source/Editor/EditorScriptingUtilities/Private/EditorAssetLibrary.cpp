#include "EditorAssetLibrary.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Editor.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorScripting, Log, All);

namespace EditorAssetLibrary
{
	/** Editor scripting works in the editor only, and not while a session plays in it. */
	bool CheckIfInEditorAndPIE(const TCHAR* Function)
	{
		if (!GIsEditor || !GEditor)
		{
			UE_LOG(LogEditorScripting, Error, TEXT("%s: the editor is not running."), Function);
			return false;
		}
		if (GEditor->PlayWorld)
		{
			UE_LOG(LogEditorScripting, Error, TEXT("%s: the editor is playing; assets are not changed during play."), Function);
			return false;
		}
		return true;
	}

	/**
	 * "/Game/Folder/" or "/Game//Folder" as "/Game/Folder": a folder under a mounted content root, without the
	 * trailing slash; empty, with the reason, for anything else (a relative path, "..", a file-system path).
	 */
	FString ToLongPackagePath(const FString& AnyPath, FString& OutReason)
	{
		FString Path = AnyPath.TrimStartAndEnd();
		Path.ReplaceInline(TEXT("\\"), TEXT("/"));
		while (Path.Contains(TEXT("//")))
		{
			Path.ReplaceInline(TEXT("//"), TEXT("/"));
		}
		while (Path.Len() > 1 && Path.EndsWith(TEXT("/")))
		{
			Path.LeftChopInline(1);
		}
		TArray<FString> Parts;
		Path.ParseIntoArray(Parts, TEXT("/"), true);
		if (!Path.StartsWith(TEXT("/")) || Parts.Num() == 0 || Parts.Contains(TEXT("..")) || Parts.Contains(TEXT(".")) || Path.Contains(TEXT(":")))
		{
			OutReason = FString::Printf(TEXT("'%s' is not a folder under a content root such as /Game/"), *AnyPath);
			return FString();
		}
		if (!FPackageName::MountPointExists(TEXT("/") + Parts[0] + TEXT("/")))
		{
			OutReason = FString::Printf(TEXT("'%s' is not under a mounted content root"), *AnyPath);
			return FString();
		}
		return Path;
	}

	/** "/Game/Folder/Asset" and "/Game/Folder/Asset.Asset" as the object path. */
	FString ToObjectPath(const FString& AnyPath, FString& OutReason)
	{
		FString PackagePart = AnyPath;
		FString ObjectPart;
		AnyPath.Split(TEXT("."), &PackagePart, &ObjectPart);
		const FString PackageName = ToLongPackagePath(PackagePart, OutReason);
		if (PackageName.IsEmpty())
		{
			return FString();
		}
		const FString AssetName = FPackageName::GetShortName(PackageName);
		return PackageName + TEXT(".") + (ObjectPart.IsEmpty() ? AssetName : ObjectPart);
	}

	/** Takes a loaded asset out of the editor: out of its package, unreachable, forgotten by the registry. */
	void DestroyLoadedObject(UObject* Object)
	{
		if (IAssetRegistry* Registry = IAssetRegistry::Get())
		{
			Registry->AssetDeleted(Object);
		}
		Object->ClearFlags(RF_Public | RF_Standalone);
		Object->RemoveFromRoot();
		Object->Rename(nullptr, GetTransientPackage(), REN_DontCreateRedirectors | REN_NonTransactional);
		Object->MarkPendingKill();
	}

	/** Removes the package's file; true when there is none afterwards. */
	bool DeletePackageFile(const FString& PackageName)
	{
		FString Filename;
		if (!FPackageName::DoesPackageExist(PackageName, nullptr, &Filename))
		{
			return true;
		}
		const bool bDeleted = IFileManager::Get().Delete(*Filename, false, true, true);
		if (IAssetRegistry* Registry = IAssetRegistry::Get())
		{
			Registry->ScanFilesSynchronous({Filename}, true);
		}
		return bDeleted;
	}
}

bool UEditorAssetLibrary::DeleteLoadedAsset(UObject* AssetToDelete)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("DeleteLoadedAsset")))
	{
		return false;
	}
	UPackage* Package = AssetToDelete ? AssetToDelete->GetOutermost() : nullptr;
	if (!AssetToDelete || !Package || Package == GetTransientPackage() || AssetToDelete->GetOuter() != Package)
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteLoadedAsset: %s is not an asset."), *GetNameSafe(AssetToDelete));
		return false;
	}
	const FString PackageName = Package->GetName();
	if (!DeletePackageFile(PackageName))
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteLoadedAsset: the file of %s could not be deleted."), *PackageName);
		return false;
	}
	DestroyLoadedObject(AssetToDelete);
	TArray<UObject*> Remaining;
	GetObjectsWithOuter(Package, Remaining, false);
	if (Remaining.Num() == 0)
	{
		Package->SetDirtyFlag(false);
		Package->MarkPendingKill();
	}
	return true;
}

bool UEditorAssetLibrary::DeleteAsset(const FString& AssetPathToDelete)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("DeleteAsset")))
	{
		return false;
	}
	FString Reason;
	const FString ObjectPath = ToObjectPath(AssetPathToDelete, Reason);
	UObject* Asset = ObjectPath.IsEmpty() ? nullptr : LoadObject<UObject>(nullptr, *ObjectPath);
	if (!Asset)
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteAsset: there is no asset at '%s'. %s"), *AssetPathToDelete, *Reason);
		return false;
	}
	return DeleteLoadedAsset(Asset);
}

bool UEditorAssetLibrary::DeleteDirectory(const FString& DirectoryPath)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("DeleteDirectory")))
	{
		return false;
	}
	FString Reason;
	const FString Path = ToLongPackagePath(DirectoryPath, Reason);
	if (Path.IsEmpty())
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteDirectory: %s."), *Reason);
		return false;
	}
	TArray<FString> Parts;
	Path.ParseIntoArray(Parts, TEXT("/"), true);
	if (Parts.Num() < 2)
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteDirectory: %s is a content root; it is not deleted."), *Path);
		return false;
	}

	// The loaded assets of the folder leave the editor first, so nothing saves them back.
	const FString Prefix = Path + TEXT("/");
	TArray<UPackage*> Packages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->GetName().StartsWith(Prefix) && !It->IsPendingKill())
		{
			Packages.Add(*It);
		}
	}
	for (UPackage* Package : Packages)
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, false);
		for (UObject* Object : Objects)
		{
			DestroyLoadedObject(Object);
		}
		Package->SetDirtyFlag(false);
		Package->MarkPendingKill();
	}

	const FString Folder = FPackageName::LongPackageNameToFilename(Prefix);
	TArray<FString> Files;
	if (IFileManager::Get().DirectoryExists(*Folder))
	{
		IFileManager::Get().FindFilesRecursive(Files, *Folder, TEXT("*"), true, false);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->ScanFilesSynchronous(Files, true);
	}
	if (IFileManager::Get().DirectoryExists(*Folder))
	{
		UE_LOG(LogEditorScripting, Error, TEXT("DeleteDirectory: the folder %s could not be deleted."), *Folder);
		return false;
	}
	return true;
}

bool UEditorAssetLibrary::DoesDirectoryExist(const FString& DirectoryPath)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("DoesDirectoryExist")))
	{
		return false;
	}
	FString Reason;
	const FString Path = ToLongPackagePath(DirectoryPath, Reason);
	return !Path.IsEmpty() && IFileManager::Get().DirectoryExists(*FPackageName::LongPackageNameToFilename(Path + TEXT("/")));
}

bool UEditorAssetLibrary::DoesAssetExist(const FString& AssetPath)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("DoesAssetExist")))
	{
		return false;
	}
	FString Reason;
	const FString ObjectPath = ToObjectPath(AssetPath, Reason);
	if (ObjectPath.IsEmpty())
	{
		return false;
	}
	IAssetRegistry* Registry = IAssetRegistry::Get();
	return (Registry && Registry->GetAssetByObjectPath(FName(*ObjectPath)).IsValid()) || FPackageName::DoesPackageExist(FPackageName::ObjectPathToPackageName(ObjectPath));
}

bool UEditorAssetLibrary::MakeDirectory(const FString& DirectoryPath)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("MakeDirectory")))
	{
		return false;
	}
	FString Reason;
	const FString Path = ToLongPackagePath(DirectoryPath, Reason);
	if (Path.IsEmpty())
	{
		UE_LOG(LogEditorScripting, Error, TEXT("MakeDirectory: %s."), *Reason);
		return false;
	}
	return IFileManager::Get().MakeDirectory(*FPackageName::LongPackageNameToFilename(Path + TEXT("/")), true);
}

TArray<FString> UEditorAssetLibrary::ListAssets(const FString& DirectoryPath, bool bRecursive, bool bIncludeFolder)
{
	using namespace EditorAssetLibrary;
	TArray<FString> Result;
	if (!CheckIfInEditorAndPIE(TEXT("ListAssets")))
	{
		return Result;
	}
	FString Reason;
	const FString Path = ToLongPackagePath(DirectoryPath, Reason);
	IAssetRegistry* Registry = IAssetRegistry::Get();
	if (Path.IsEmpty() || !Registry)
	{
		return Result;
	}
	TArray<FAssetData> Assets;
	Registry->GetAssetsByPath(FName(*Path), Assets, bRecursive);
	for (const FAssetData& Asset : Assets)
	{
		Result.Add(Asset.ObjectPath.ToString());
		if (bIncludeFolder)
		{
			Result.AddUnique(Asset.PackagePath.ToString() + TEXT("/"));
		}
	}
	Result.Sort();
	return Result;
}

UObject* UEditorAssetLibrary::LoadAsset(const FString& AssetPath)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("LoadAsset")))
	{
		return nullptr;
	}
	FString Reason;
	const FString ObjectPath = ToObjectPath(AssetPath, Reason);
	return ObjectPath.IsEmpty() ? nullptr : LoadObject<UObject>(nullptr, *ObjectPath);
}

bool UEditorAssetLibrary::SaveLoadedAsset(UObject* AssetToSave, bool bOnlyIfIsDirty)
{
	using namespace EditorAssetLibrary;
	if (!CheckIfInEditorAndPIE(TEXT("SaveLoadedAsset")) || !AssetToSave)
	{
		return false;
	}
	UPackage* Package = AssetToSave->GetOutermost();
	if (!Package || Package == GetTransientPackage())
	{
		UE_LOG(LogEditorScripting, Error, TEXT("SaveLoadedAsset: %s is not an asset."), *AssetToSave->GetName());
		return false;
	}
	return UEditorLoadingAndSavingUtils::SavePackages({Package}, bOnlyIfIsDirty);
}
