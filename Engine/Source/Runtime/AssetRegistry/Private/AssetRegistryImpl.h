#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "HAL/CriticalSection.h"

/** The registry: a list of assets in the order their files were found (sorted per folder), by object path. */
class FAssetRegistryImpl : public IAssetRegistry
{
public:
	bool GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const override;
	bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false, bool bIncludeOnlyOnDiskAssets = false) const override;
	bool GetAssetsByClass(FName ClassName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses = false) const override;
	bool GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData) const override;
	FAssetData GetAssetByObjectPath(const FName ObjectPath, bool bIncludeOnlyOnDiskAssets = false) const override;
	bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const override;
	bool IsLoadingAssets() const override { return !bInitialSearchCompleted; }
	void SearchAllAssets(bool bSynchronousSearch) override;
	void ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan = false) override;
	void ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan = false) override;
	void AssetCreated(UObject* NewAsset) override;
	void AssetDeleted(UObject* DeletedAsset) override;
	void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath) override;
	FFilesLoadedEvent& OnFilesLoaded() override { return FilesLoadedEvent; }
	FAssetAddedEvent& OnAssetAdded() override { return AssetAddedEvent; }
	FAssetRemovedEvent& OnAssetRemoved() override { return AssetRemovedEvent; }

	/** Ends the initial scan: OnFilesLoaded is broadcast the first time only. */
	void FinishInitialSearch();

private:
	/** Scans one content folder mounted as Root ("/Game/"). */
	void ScanContentFolder(const FString& Root, const FString& Folder);
	void ScanPackageFile(const FString& Filename);
	void RemovePackage(FName PackageName);
	/** Removes the asset at ObjectPath, if the registry knows one there. */
	void RemoveAsset(FName ObjectPath);
	void AddAsset(const FAssetData& Asset);
	bool MatchesFilter(const FAssetData& Asset, const FARFilter& Filter, const TSet<FName>& ClassNames) const;

	mutable FCriticalSection Lock;
	TArray<FAssetData> Assets;
	bool bInitialSearchCompleted = false;
	FFilesLoadedEvent FilesLoadedEvent;
	FAssetAddedEvent AssetAddedEvent;
	FAssetRemovedEvent AssetRemovedEvent;
};
