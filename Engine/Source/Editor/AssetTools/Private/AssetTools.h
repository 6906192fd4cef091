#pragma once

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "UObject/Object.h"
#include "AssetTools.generated.h"

/** The asset tools the module hands out. */
UCLASS(Transient)
class UAssetToolsImpl : public UObject, public IAssetTools
{
	GENERATED_BODY()

public:
	UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) override;
	UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) override;
	void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName) override;

private:
	/** Whether PackagePath/AssetName can take a new asset; the reason is logged when not. */
	bool CanCreateAsset(const FString& AssetName, const FString& PackageName, const TCHAR* Operation) const;
};
