#pragma once

#include "CoreMinimal.h"

class UClass;
class UFactory;
class UObject;

/** The editor's asset operations, reached through the AssetTools module. */
class ASSETTOOLS_API IAssetTools
{
public:
	virtual ~IAssetTools() {}

	/**
	 * Makes a new asset AssetName in the package PackagePath/AssetName (a long package path such as
	 * "/Game/Media/"), of AssetClass, and tells the asset registry; the package is left dirty, not saved. Null, with
	 * the reason in the log, when the class or the names are not usable or an asset already exists there. Making
	 * assets through factories is not supported here: the class is constructed as it is.
	 */
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) = 0;
};
