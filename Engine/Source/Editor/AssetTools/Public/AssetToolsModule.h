#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** The AssetTools module: the editor's asset operations. */
class ASSETTOOLS_API FAssetToolsModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	virtual IAssetTools& Get() const;

	static FAssetToolsModule& GetModule()
	{
		return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
	}

	static bool IsModuleLoaded()
	{
		return FModuleManager::Get().IsModuleLoaded(TEXT("AssetTools"));
	}

private:
	TUniquePtr<IAssetTools> AssetTools;
};
