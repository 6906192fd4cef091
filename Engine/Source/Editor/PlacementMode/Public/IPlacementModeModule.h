#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"
#include "Misc/Guid.h"
#include "Misc/Optional.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class UActorFactory;

/** A category of the placement mode's palette. */
struct FPlacementCategoryInfo
{
	FPlacementCategoryInfo(FText InDisplayName, FName InHandle, FString InTag, int32 InSortOrder = 0, bool bInSortable = true)
		: DisplayName(InDisplayName)
		, UniqueHandle(InHandle)
		, SortOrder(InSortOrder)
		, TagMetaData(MoveTemp(InTag))
		, bSortable(bInSortable)
	{
	}

	/** What the palette shows as the category's name. */
	FText DisplayName;
	/** The name items are registered under. */
	FName UniqueHandle;
	/** Where the category goes among the others (lower first). */
	int32 SortOrder;
	/** The tag tutorials find the category by. */
	FString TagMetaData;
	/** Whether the category's items are sorted by their names rather than their sort orders. */
	bool bSortable;
};

/** Something the user drags from the palette into a level: an asset (an actor class, a Blueprint) and its factory. */
struct FPlaceableItem
{
	FPlaceableItem(UActorFactory* InFactory, const FAssetData& InAssetData, TOptional<int32> InSortOrder = TOptional<int32>())
		: Factory(InFactory)
		, AssetData(InAssetData)
		, SortOrder(InSortOrder)
	{
		DisplayName = AssetData.AssetName.ToString();
	}

	/** The factory that places the asset; null lets the editor pick one for the asset's class. */
	UActorFactory* Factory;
	FAssetData AssetData;
	FString DisplayName;
	TOptional<int32> SortOrder;
};

/** What a registered item is known by, to unregister it. */
struct FPlacementModeID
{
	FName Category;
	FGuid UniqueID;
};

/** The placement mode ("PlacementMode"): the palette of categories and placeable items that modules register. */
class IPlacementModeModule : public IModuleInterface
{
public:
	static IPlacementModeModule& Get()
	{
		static const FName PlacementModeModuleName(TEXT("PlacementMode"));
		return FModuleManager::LoadModuleChecked<IPlacementModeModule>(PlacementModeModuleName);
	}

	static bool IsAvailable()
	{
		return FModuleManager::Get().IsModuleLoaded(TEXT("PlacementMode"));
	}

	/** Adds a category; false (and no change) when its handle is taken. */
	virtual bool RegisterPlacementCategory(const FPlacementCategoryInfo& Info) = 0;
	/** The category of that handle, or null. */
	virtual const FPlacementCategoryInfo* GetRegisteredPlacementCategory(FName UniqueHandle) const = 0;
	virtual void UnregisterPlacementCategory(FName Handle) = 0;
	/** Every category, by sort order. */
	virtual void GetSortedCategories(TArray<FPlacementCategoryInfo>& OutCategories) const = 0;

	/** Adds an item to a category; unset when there is no such category. */
	virtual TOptional<FPlacementModeID> RegisterPlaceableItem(FName CategoryName, const TSharedRef<FPlaceableItem>& InItem) = 0;
	virtual void UnregisterPlaceableItem(FPlacementModeID ID) = 0;
	/** The category's items in the order they were registered. */
	virtual void GetItemsForCategory(FName Category, TArray<TSharedPtr<FPlaceableItem>>& OutItems) const = 0;
};
