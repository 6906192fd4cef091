#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "IAssetTools.generated.h"

class UFactory;

UINTERFACE(meta = (CannotImplementInterfaceInBlueprint))
class ASSETTOOLS_API UAssetTools : public UInterface
{
	GENERATED_BODY()
};

/**
 * The editor's asset operations: making, duplicating and naming assets. New assets are announced to the asset
 * registry and their packages marked dirty; nothing is written to disk here.
 */
class ASSETTOOLS_API IAssetTools
{
	GENERATED_BODY()

public:
	/** The asset tools of the "AssetTools" module (loaded when needed). */
	static IAssetTools& Get();

	/**
	 * A new asset AssetName of AssetClass in the package PackagePath/AssetName, made by Factory (or directly when there
	 * is none); null, with the reason in the log, when the name is not a valid package or an asset exists there.
	 */
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) = 0;

	/**
	 * A copy of OriginalObject (and what it holds) as AssetName in the package PackagePath/AssetName; null, with the
	 * reason in the log, when there is no source, the name is not a valid package, or an asset exists there already.
	 */
	virtual UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) = 0;

	/**
	 * A package and asset name free in memory and on disk, from InBasePackageName and InSuffix; a trailing number of
	 * the name counts up ("Take_01" then "Take_02").
	 */
	virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName) = 0;
};
