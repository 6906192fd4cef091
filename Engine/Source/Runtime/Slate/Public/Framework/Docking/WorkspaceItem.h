#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"

/**
 * An entry of the editor's workspace menu (Window menu): a group holding other items, or a tab spawner. Items keep
 * their children; a child knows its parent weakly.
 */
class SLATE_API FWorkspaceItem : public TSharedFromThis<FWorkspaceItem>
{
public:
	virtual ~FWorkspaceItem() = default;

	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FSlateIcon& Icon = FSlateIcon(), const bool bSortChildren = false);
	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FText& TooltipText, const FSlateIcon& Icon = FSlateIcon(), const bool bSortChildren = false);

	/** Makes a group and adds it as a child of this item. */
	TSharedRef<FWorkspaceItem> AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon = FSlateIcon(), const bool InSortChildren = false);
	TSharedRef<FWorkspaceItem> AddGroup(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon = FSlateIcon(), const bool InSortChildren = false);

	/** Adds ItemToAdd as a child; it leaves its previous parent. */
	void AddItem(const TSharedRef<FWorkspaceItem>& ItemToAdd);
	void RemoveItem(const TSharedRef<FWorkspaceItem>& ItemToRemove);
	void ClearItems();

	const FText& GetDisplayName() const { return DisplayName; }
	const FText& GetTooltipText() const { return TooltipText; }
	const FSlateIcon& GetIcon() const { return Icon; }
	const TArray<TSharedRef<FWorkspaceItem>>& GetChildItems() const { return ChildItems; }
	TSharedPtr<FWorkspaceItem> GetParent() const { return ParentItem.Pin(); }
	bool HasChildrenIn(const TArray<TWeakPtr<class FTabSpawnerEntry>>& AllowedSpawners) const;

protected:
	FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon, const bool bInSortChildren)
		: Icon(InIcon)
		, DisplayName(InDisplayName)
		, TooltipText(InTooltipText)
		, bSortChildren(bInSortChildren)
	{
	}

	FSlateIcon Icon;
	FText DisplayName;
	FText TooltipText;
	bool bSortChildren;
	TArray<TSharedRef<FWorkspaceItem>> ChildItems;
	TWeakPtr<FWorkspaceItem> ParentItem;
};
