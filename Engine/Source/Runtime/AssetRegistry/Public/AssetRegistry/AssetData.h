#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

class UClass;
class UObject;
class UPackage;

/** What the asset registry knows of one asset, loaded or not. */
struct ASSETREGISTRY_API FAssetData
{
	/** "/Game/Maps/Stage.Stage". */
	FName ObjectPath;
	/** "/Game/Maps/Stage". */
	FName PackageName;
	/** "/Game/Maps". */
	FName PackagePath;
	/** "Stage". */
	FName AssetName;
	/** The class's short name: "World", "Blueprint". */
	FName AssetClass;
	/** The asset's searchable values by name (the property lines of its package, or its class's for loaded assets). */
	TMap<FName, FString> TagsAndValues;

	FAssetData() = default;
	FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FName InAssetClass, TMap<FName, FString> InTags = TMap<FName, FString>());
	/** The data of a loaded asset. */
	FAssetData(const UObject* InAsset);

	bool IsValid() const { return !ObjectPath.IsNone(); }
	bool IsUAsset() const;
	/** The asset, found in memory or loaded; null when it cannot be had. */
	UObject* GetAsset() const;
	UPackage* GetPackage() const;
	bool IsAssetLoaded() const;
	/** The asset's class if it is known to the object system. */
	UClass* GetClass() const;
	/** "World /Game/Maps/Stage.Stage". */
	FString GetFullName() const;
	/** "World'/Game/Maps/Stage.Stage'". */
	FString GetExportTextName() const;
	FSoftObjectPath ToSoftObjectPath() const { return FSoftObjectPath(ObjectPath.ToString()); }

	bool GetTagValue(FName Tag, FString& OutValue) const;
	bool GetTagValue(FName Tag, FName& OutValue) const;
	FString GetTagValueRef(FName Tag) const;

	bool operator==(const FAssetData& Other) const { return ObjectPath == Other.ObjectPath; }
	bool operator!=(const FAssetData& Other) const { return ObjectPath != Other.ObjectPath; }
};
