#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "UObject/StrongObjectPtr.h"

/** The module "AssetTools": it owns the editor's asset tools. */
class ASSETTOOLS_API FAssetToolsModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	virtual IAssetTools& Get() const;

	/** The module, loaded when needed. */
	static FAssetToolsModule& GetModule()
	{
		return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
	}

private:
	TStrongObjectPtr<UObject> AssetToolsObject;
	IAssetTools* AssetTools = nullptr;
};
