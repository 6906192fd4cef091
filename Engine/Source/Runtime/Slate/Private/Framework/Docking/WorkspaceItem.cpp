/*
 * Builds menu trees in which each item holds strong references to its children and a weak link
 * back to its parent. AddItem keeps an item under at most one parent by detaching it from the old
 * parent first, and RemoveItem and ClearItems reset the parent link of the children they drop.
 * HasChildrenIn searches the subtree depth-first for any allowed spawner entry.
 */
#include "Framework/Docking/WorkspaceItem.h"
#include "Framework/Docking/TabManager.h"

TSharedRef<FWorkspaceItem> FWorkspaceItem::NewGroup(const FText& DisplayName, const FSlateIcon& Icon, const bool bSortChildren)
{
	return NewGroup(DisplayName, FText::GetEmpty(), Icon, bSortChildren);
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::NewGroup(const FText& DisplayName, const FText& TooltipText, const FSlateIcon& Icon, const bool bSortChildren)
{
	return MakeShareable(new FWorkspaceItem(DisplayName, TooltipText, Icon, bSortChildren));
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon, const bool InSortChildren)
{
	return AddGroup(InDisplayName, FText::GetEmpty(), InIcon, InSortChildren);
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::AddGroup(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon, const bool InSortChildren)
{
	TSharedRef<FWorkspaceItem> Group = NewGroup(InDisplayName, InTooltipText, InIcon, InSortChildren);
	AddItem(Group);
	return Group;
}

void FWorkspaceItem::AddItem(const TSharedRef<FWorkspaceItem>& ItemToAdd)
{
	// Adding an item to the parent it already has removes it and appends it again, so it moves to
	// the end instead of appearing twice.
	if (TSharedPtr<FWorkspaceItem> OldParent = ItemToAdd->ParentItem.Pin())
	{
		OldParent->RemoveItem(ItemToAdd);
	}
	ItemToAdd->ParentItem = AsShared();
	ChildItems.Add(ItemToAdd);
}

void FWorkspaceItem::RemoveItem(const TSharedRef<FWorkspaceItem>& ItemToRemove)
{
	// The parent link is reset only when the item really was a child here, so removing an item
	// that belongs elsewhere leaves its real parent intact.
	if (ChildItems.Remove(ItemToRemove) > 0)
	{
		ItemToRemove->ParentItem.Reset();
	}
}

void FWorkspaceItem::ClearItems()
{
	for (const TSharedRef<FWorkspaceItem>& Child : ChildItems)
	{
		Child->ParentItem.Reset();
	}
	ChildItems.Empty();
}

// Matches by object address. An expired weak pointer pins to null and never matches, and an empty
// list always yields false.
bool FWorkspaceItem::HasChildrenIn(const TArray<TWeakPtr<FTabSpawnerEntry>>& AllowedSpawners) const
{
	for (const TSharedRef<FWorkspaceItem>& Child : ChildItems)
	{
		for (const TWeakPtr<FTabSpawnerEntry>& Allowed : AllowedSpawners)
		{
			if (Allowed.Pin().Get() == static_cast<FWorkspaceItem*>(&Child.Get()))
			{
				return true;
			}
		}
		if (Child->HasChildrenIn(AllowedSpawners))
		{
			return true;
		}
	}
	return false;
}
