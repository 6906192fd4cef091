#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetData.h"

class UObject;

/**
 * The asset registry: what assets the mounted content folders hold, without loading them. It scans every content root
 * when its module starts (and a root mounted later when it is mounted); the initial scan counts as finished at the end
 * of the engine's first frame, when OnFilesLoaded is broadcast, once. Packages saved or created while running are
 * added as the saver reports them (AssetCreated, ScanFilesSynchronous).
 */
class ASSETREGISTRY_API IAssetRegistry
{
public:
	virtual ~IAssetRegistry() {}

	/** The registry, or null before its module started. */
	static IAssetRegistry* Get();
	/** The registry, loading its module if needed. */
	static IAssetRegistry& GetChecked();

	virtual bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	/** Assets whose class has this short name ("LiveLinkPreset"); with bSearchSubClasses, also of its subclasses. */
	virtual bool GetAssetsByClass(FName ClassName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses = false) const = 0;
	virtual bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData) const = 0;
	/** The asset at "/Game/Path.Name"; invalid data when there is none. */
	virtual FAssetData GetAssetByObjectPath(const FName ObjectPath, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	/** True until the initial scan has finished. */
	virtual bool IsLoadingAssets() const = 0;

	virtual void SearchAllAssets(bool bSynchronousSearch) = 0;
	/** Scans these folders or long package paths ("/Game/Maps"). */
	virtual void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false) = 0;
	/** Scans these package files (read again, or dropped when they no longer exist). */
	virtual void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan = false) = 0;
	/** A new asset made while running, known before it is saved. */
	virtual void AssetCreated(UObject* NewAsset) = 0;
	virtual void AssetDeleted(UObject* DeletedAsset) = 0;
	/** An asset renamed while running (its package or its name): what was known at OldObjectPath is known at its new path. */
	virtual void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) = 0;

	DECLARE_EVENT(IAssetRegistry, FFilesLoadedEvent);
	/** Broadcast once, when the initial scan has finished. */
	virtual FFilesLoadedEvent& OnFilesLoaded() = 0;

	DECLARE_EVENT_OneParam(IAssetRegistry, FAssetAddedEvent, const FAssetData&);
	virtual FAssetAddedEvent& OnAssetAdded() = 0;
	DECLARE_EVENT_OneParam(IAssetRegistry, FAssetRemovedEvent, const FAssetData&);
	virtual FAssetRemovedEvent& OnAssetRemoved() = 0;
};
