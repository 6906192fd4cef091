#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "UObject/SoftObjectPath.h"

class UClass;
class UObject;
class UPackage;

/**
 * An asset's tags and values, shared by every copy of the asset's data as the engine shares them: copying an asset's
 * data (every query's result is a copy) costs a reference, not its tags. The tags never change once made.
 */
class ASSETREGISTRY_API FAssetDataTagMapSharedView
{
public:
	/** A tag looked for: its value when the asset has it. */
	class FFindTagResult
	{
	public:
		explicit FFindTagResult(const FString* InValue)
			: Value(InValue)
		{
		}
		bool IsSet() const { return Value != nullptr; }
		FString GetValue() const { return Value ? *Value : FString(); }
		/** Whether the tag is there with exactly this value. */
		bool Equals(const FString& Other) const { return Value && Value->Equals(Other, ESearchCase::CaseSensitive); }
		/** Whether the tag is there with this value, compared ignoring case as the registry's filters compare. */
		bool EqualsIgnoringCase(const FString& Other) const { return Value && Value->Equals(Other, ESearchCase::IgnoreCase); }

	private:
		const FString* Value;
	};

	FAssetDataTagMapSharedView() = default;
	explicit FAssetDataTagMapSharedView(TMap<FName, FString>&& InMap);

	FFindTagResult FindTag(FName Key) const;
	bool Contains(FName Key) const { return FindTag(Key).IsSet(); }
	int32 Num() const { return Tags.IsValid() ? Tags->Num() : 0; }
	TMap<FName, FString> CopyMap() const;

private:
	/** The tags in one block, ordered by name, as the engine keeps them: a look-up touches little memory. */
	TSharedPtr<const TArray<TPair<FName, FString>>, ESPMode::ThreadSafe> Tags;
};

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
	FAssetDataTagMapSharedView TagsAndValues;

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
