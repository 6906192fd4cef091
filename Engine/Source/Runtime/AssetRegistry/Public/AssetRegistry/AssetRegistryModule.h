#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** The asset registry's module: "AssetRegistry". */
class ASSETREGISTRY_API FAssetRegistryModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	virtual IAssetRegistry& Get() const;

	/** Tells the registry of an asset made while running. */
	static void AssetCreated(UObject* NewAsset);
	static void AssetDeleted(UObject* DeletedAsset);
	static void AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath);

private:
	FDelegateHandle EndFrameHandle;
	FDelegateHandle MountedHandle;
};
