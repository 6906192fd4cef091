/*
 * Keeps a registry of tab spawners keyed by tab name, plus the list of tabs currently open through
 * this manager. RegisterTabSpawner stores a shared FTabSpawnerEntry, which is also a workspace
 * menu item, and returns it so its setters can be chained. TryInvokeTab reuses a live tab with the
 * same layout id. Otherwise it asks the spawner whether it may spawn, runs its delegate, stamps
 * the new tab with id, manager and open state, and records it in LiveTabs until OnTabClosing
 * removes it. FGlobalTabmanager is a process-wide instance of the same registry with no owner tab.
 */
#include "Framework/Docking/TabManager.h"
#include "Widgets/Docking/SDockTab.h"

DEFINE_LOG_CATEGORY_STATIC(LogTabManager, Log, All);

// The fourth workspace-item argument is the sort-children flag, so spawner entries never sort
// children. The name and tooltip start empty until the chained setters fill them, and the menu
// type starts as Enabled.
FTabSpawnerEntry::FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab)
	: FWorkspaceItem(FText::GetEmpty(), FText::GetEmpty(), FSlateIcon(), false)
	, TabType(InTabType)
	, OnSpawnTab(InSpawnTabMethod)
	, CanSpawnTabMethod(InCanSpawnTab)
	, MenuType(ETabSpawnerMenuType::Enabled)
{
}

// Each setter returns *this so calls chain directly off the reference RegisterTabSpawner returns.
FTabSpawnerEntry& FTabSpawnerEntry::SetDisplayName(const FText& InLegibleName)
{
	DisplayName = InLegibleName;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetTooltipText(const FText& InTooltipText)
{
	TooltipText = InTooltipText;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetIcon(const FSlateIcon& InIcon)
{
	Icon = InIcon;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType)
{
	MenuType = InMenuType;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetAutoGenerateMenuEntry(bool bInAutoGenerateMenuEntry)
{
	bAutoGenerateMenuEntry = bInAutoGenerateMenuEntry;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetGroup(const TSharedRef<FWorkspaceItem>& InGroup)
{
	// AddItem first detaches the entry from any previous group, so calling SetGroup twice moves
	// the entry instead of listing it in both groups.
	InGroup->AddItem(AsShared());
	return *this;
}

// OwnerTabPtr may be null, as FGlobalTabmanager passes nullptr. The untitled root group is the
// parent that AddLocalWorkspaceMenuCategory adds categories under.
FTabManager::FTabManager(const TSharedPtr<SDockTab>& InOwnerTab)
	: OwnerTabPtr(InOwnerTab)
	, LocalWorkspaceMenuRoot(FWorkspaceItem::NewGroup(FText::GetEmpty()))
{
}

FTabSpawnerEntry& FTabManager::RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab)
{
	if (TabSpawner.Contains(TabId))
	{
		UE_LOG(LogTabManager, Warning, TEXT("A tab spawner '%s' is registered already; the new one replaces it."), *TabId.ToString());
		// Unregistering first takes the old entry out of its menu group; plain overwriting would
		// leave the stale entry listed there.
		UnregisterTabSpawner(TabId);
	}
	TSharedRef<FTabSpawnerEntry> Entry = MakeShareable(new FTabSpawnerEntry(TabId, OnSpawnTab, CanSpawnTab));
	TabSpawner.Add(TabId, Entry);
	UE_LOG(LogTabManager, Verbose, TEXT("Tab spawner '%s' registered."), *TabId.ToString());
	// The reference points into the entry held by the map and stays valid while the map holds it.
	return Entry.Get();
}

bool FTabManager::UnregisterTabSpawner(const FName TabId)
{
	TSharedRef<FTabSpawnerEntry>* Found = TabSpawner.Find(TabId);
	if (!Found)
	{
		return false;
	}
	// Found points into the map, so the entry is copied out to keep it alive and usable through
	// RemoveItem and Remove.
	TSharedRef<FTabSpawnerEntry> Entry = *Found;
	if (TSharedPtr<FWorkspaceItem> Parent = Entry->GetParent())
	{
		Parent->RemoveItem(Entry);
	}
	TabSpawner.Remove(TabId);
	return true;
}

void FTabManager::UnregisterAllTabSpawners()
{
	// GetTabSpawnerIds returns a copy of the keys, because UnregisterTabSpawner removes from the
	// map this loop would otherwise be walking.
	for (const FName& TabId : GetTabSpawnerIds())
	{
		UnregisterTabSpawner(TabId);
	}
}

bool FTabManager::HasTabSpawner(FName TabId) const
{
	return TabSpawner.Contains(TabId);
}

// A linear scan that compares the whole FTabId and returns the first match, or null when none
// matches.
TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	for (const TSharedRef<SDockTab>& Tab : LiveTabs)
	{
		if (Tab->GetLayoutIdentifier() == TabId)
		{
			return Tab;
		}
	}
	return nullptr;
}

TSharedPtr<SDockTab> FTabManager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	if (TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		return Existing;
	}
	// Reuse compares the full id, but the spawner is looked up by TabId.TabType alone.
	const TSharedRef<FTabSpawnerEntry>* Spawner = TabSpawner.Find(TabId.TabType);
	if (!Spawner)
	{
		UE_LOG(LogTabManager, Warning, TEXT("Cannot invoke tab '%s': no tab spawner is registered under that id."), *TabId.ToString());
		return nullptr;
	}
	const FSpawnTabArgs Args(nullptr, TabId);
	// A refusing CanSpawnTab and an unbound spawn delegate both end with a warning and a null
	// result.
	if (!(*Spawner)->CanSpawnTab(Args) || !(*Spawner)->OnSpawnTab.IsBound())
	{
		UE_LOG(LogTabManager, Warning, TEXT("Tab spawner '%s' did not spawn a tab."), *TabId.ToString());
		return nullptr;
	}
	TSharedRef<SDockTab> NewTab = (*Spawner)->OnSpawnTab.Execute(Args);
	// If the spawner left the label unset or empty, the tab falls back to the display name given
	// through SetDisplayName.
	if (!NewTab->TabLabel.IsSet() || NewTab->GetTabLabel().IsEmpty())
	{
		NewTab->SetLabel((*Spawner)->GetDisplayName());
	}
	// FindExistingLiveTab compares this id, so a second TryInvokeTab for the same id returns this
	// tab instead of spawning another.
	NewTab->LayoutIdentifier = TabId;
	NewTab->MyTabManager = AsShared();
	NewTab->bIsOpen = true;
	LiveTabs.Add(NewTab);
	UE_LOG(LogTabManager, Log, TEXT("Tab '%s' opened."), *TabId.ToString());
	return NewTab;
}

TSharedRef<FWorkspaceItem> FTabManager::AddLocalWorkspaceMenuCategory(const FText& CategoryTitle)
{
	return LocalWorkspaceMenuRoot->AddGroup(CategoryTitle);
}

TSharedPtr<FTabSpawnerEntry> FTabManager::FindTabSpawnerFor(FName TabId) const
{
	const TSharedRef<FTabSpawnerEntry>* Found = TabSpawner.Find(TabId);
	// Null when no spawner is registered under TabId.
	return Found ? TSharedPtr<FTabSpawnerEntry>(*Found) : nullptr;
}

TArray<FName> FTabManager::GetTabSpawnerIds() const
{
	TArray<FName> Ids;
	for (const TPair<FName, TSharedRef<FTabSpawnerEntry>>& Pair : TabSpawner)
	{
		Ids.Add(Pair.Key);
	}
	return Ids;
}

TArray<TSharedRef<SDockTab>> FTabManager::GetLiveTabs() const
{
	return LiveTabs;
}

void FTabManager::OnTabClosing(const TSharedRef<SDockTab>& TabBeingClosed)
{
	// Removes every matching entry; a tab that is not in the list leaves it unchanged.
	LiveTabs.Remove(TabBeingClosed);
	UE_LOG(LogTabManager, Log, TEXT("Tab '%s' closed."), *TabBeingClosed->GetLayoutIdentifier().ToString());
}

FGlobalTabmanager::FGlobalTabmanager()
	: FTabManager(nullptr)
{
}

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	// Created on the first call and shared by every later call.
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShareable(new FGlobalTabmanager());
	return Instance;
}

TSharedRef<FTabManager> FGlobalTabmanager::NewTabManager(const TSharedRef<SDockTab>& InOwnerTab)
{
	// The global manager does not keep the managers it creates.
	return MakeShareable(new FTabManager(InOwnerTab));
}

FTabSpawnerEntry& FGlobalTabmanager::RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab)
{
	// Nomad spawners go into the same registry as ordinary spawners of the global manager.
	return RegisterTabSpawner(TabId, OnSpawnTab, CanSpawnTab);
}

void FGlobalTabmanager::UnregisterNomadTabSpawner(const FName TabId)
{
	UnregisterTabSpawner(TabId);
}
