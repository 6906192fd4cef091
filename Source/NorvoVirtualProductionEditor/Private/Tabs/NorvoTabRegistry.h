#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"
#include "UObject/WeakObjectPtr.h"

class FLevelViewportTabContent;
class FSpawnTabArgs;
class FWorkspaceItem;
class FTabManager;
class SDockTab;
class UEditorUtilityWidgetBlueprint;

/** One of the plugin's panels: a tab id, the name it shows and the editor utility widget blueprint that makes it. */
struct FNorvoTabEntry
{
	FName TabId;
	FText DisplayName;
	UEditorUtilityWidgetBlueprint* Blueprint = nullptr;
	/** The name the tab spawner is registered under; none until the level editor has registered it. */
	FName RegisteredTabId;
};

/**
 * The plugin's panel tabs in the level editor. The registry loads each panel's blueprint once, registers one hidden
 * tab spawner per panel with the level editor's tab manager (again whenever that tab manager is replaced), opens
 * panels on request and tells subscribed objects when a panel tab closes. Game thread only.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoTabRegistry
{
public:
	/** The registry; the first call loads the panels' blueprints. */
	static FNorvoTabRegistry& Get();

	/** Loads the definition's blueprint and adds the panel; false, logged, when the blueprint cannot be loaded. */
	bool LoadTab(FNorvoTabEntry TabDefinition);

	/** Registers every panel's tab spawner now, or once the level editor's tab manager exists. */
	void RegisterTabSpawners();
	/** Registers one panel's tab spawner with the level editor's current tab manager. */
	void RegisterTabSpawner(FName TabId);

	/** Opens the panel; false when it is unknown, not registered yet, or the editor cannot open it. */
	bool OpenTab(FName TabId);

	bool SubscribeEvents(UObject* Delegate);
	bool UnsubscribeEvents(UObject* Delegate);

	const TArray<FNorvoTabEntry>& GetTabs() const { return Tabs; }
	const FNorvoTabEntry* FindTab(FName TabId) const;

	/** Lets the viewports of the open output tabs go, as closing their tabs would (the module is shutting down). */
	void ReleaseOutputTabs();

	/** The ids of the output viewport tabs. */
	static const FName FillOutputTabId;
	static const FName KeyOutputTabId;

private:
	FNorvoTabRegistry();

	TSharedRef<SDockTab> SpawnEditorUtilityTab(const FSpawnTabArgs& SpawnTabArgs, FNorvoTabEntry Entry);
	void OnEditorUtilityTabClosed(TSharedRef<SDockTab> ClosedTab, UEditorUtilityWidgetBlueprint* Blueprint);
	/** The Fill and Key output viewport tabs, registered once with the panels' tab manager. */
	void RegisterOutputTabSpawners(const TSharedRef<FTabManager>& TabManager, const TSharedRef<FWorkspaceItem>& MenuGroup);
	TSharedRef<SDockTab> SpawnOutputViewportTab(const FSpawnTabArgs& SpawnTabArgs, FText Label, FName LayoutType);
	void OnOutputTabClosed(TSharedRef<SDockTab> ClosedTab, FName LayoutType);

	/** The viewport layout of each open output tab: it lives as long as its tab, as the level editor's own do. */
	TMap<SDockTab*, TSharedPtr<FLevelViewportTabContent>> OutputTabContents;

	FDelegateHandle TabManagerChangedHandle;
	/** Weak, so a listener that is destroyed without unsubscribing is skipped rather than called. */
	TArray<TWeakObjectPtr<UObject>> Listeners;
	TArray<FNorvoTabEntry> Tabs;
	FSlateIcon TabIcon;
};
