#include "IPlacementModeModule.h"

DEFINE_LOG_CATEGORY_STATIC(LogPlacementMode, Log, All);

/** Keeps the categories and items as registered; the stand-in shows no palette. */
class FPlacementModeModule : public IPlacementModeModule
{
public:
	void ShutdownModule() override
	{
		Categories.Empty();
	}

	bool RegisterPlacementCategory(const FPlacementCategoryInfo& Info) override
	{
		if (FindCategory(Info.UniqueHandle))
		{
			UE_LOG(LogPlacementMode, Warning, TEXT("A placement category %s is registered already."), *Info.UniqueHandle.ToString());
			return false;
		}
		Categories.Add(FCategory{Info, {}});
		return true;
	}

	const FPlacementCategoryInfo* GetRegisteredPlacementCategory(FName UniqueHandle) const override
	{
		const FCategory* Category = FindCategory(UniqueHandle);
		return Category ? &Category->Info : nullptr;
	}

	void UnregisterPlacementCategory(FName Handle) override
	{
		Categories.RemoveAll([Handle](const FCategory& Category) { return Category.Info.UniqueHandle == Handle; });
	}

	void GetSortedCategories(TArray<FPlacementCategoryInfo>& OutCategories) const override
	{
		// A stable sort keeps categories of equal sort order in the order they were registered.
		OutCategories.Reset();
		for (const FCategory& Category : Categories)
		{
			OutCategories.Add(Category.Info);
		}
		OutCategories.StableSort([](const FPlacementCategoryInfo& A, const FPlacementCategoryInfo& B) { return A.SortOrder < B.SortOrder; });
	}

	TOptional<FPlacementModeID> RegisterPlaceableItem(FName CategoryName, const TSharedRef<FPlaceableItem>& InItem) override
	{
		FCategory* Category = const_cast<FCategory*>(FindCategory(CategoryName));
		if (!Category)
		{
			UE_LOG(LogPlacementMode, Warning, TEXT("No placement category %s for %s."), *CategoryName.ToString(), *InItem->DisplayName);
			return TOptional<FPlacementModeID>();
		}
		FPlacementModeID ID;
		ID.Category = CategoryName;
		ID.UniqueID = FGuid::NewGuid();
		Category->Items.Add(TPair<FGuid, TSharedPtr<FPlaceableItem>>(ID.UniqueID, InItem));
		return ID;
	}

	void UnregisterPlaceableItem(FPlacementModeID ID) override
	{
		if (FCategory* Category = const_cast<FCategory*>(FindCategory(ID.Category)))
		{
			Category->Items.RemoveAll([&ID](const TPair<FGuid, TSharedPtr<FPlaceableItem>>& Item) { return Item.Key == ID.UniqueID; });
		}
	}

	void GetItemsForCategory(FName CategoryName, TArray<TSharedPtr<FPlaceableItem>>& OutItems) const override
	{
		OutItems.Reset();
		if (const FCategory* Category = FindCategory(CategoryName))
		{
			for (const TPair<FGuid, TSharedPtr<FPlaceableItem>>& Item : Category->Items)
			{
				OutItems.Add(Item.Value);
			}
		}
	}

private:
	struct FCategory
	{
		FPlacementCategoryInfo Info;
		TArray<TPair<FGuid, TSharedPtr<FPlaceableItem>>> Items;
	};

	const FCategory* FindCategory(FName Handle) const
	{
		return Categories.FindByPredicate([Handle](const FCategory& Category) { return Category.Info.UniqueHandle == Handle; });
	}

	TArray<FCategory> Categories;
};

IMPLEMENT_MODULE(FPlacementModeModule, PlacementMode);
