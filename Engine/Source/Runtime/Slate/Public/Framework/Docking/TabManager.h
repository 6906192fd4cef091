#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/WorkspaceItem.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "Types/SlateEnums.h"

class SDockTab;
class SWidget;
class SWindow;

/** Names a tab: the spawner's id and, for tabs opened more than once, an instance number. */
struct SLATE_API FTabId
{
	FTabId()
		: InstanceId(INDEX_NONE)
	{
	}

	FTabId(const FName& InTabType, const int32 InInstanceId)
		: TabType(InTabType)
		, InstanceId(InInstanceId)
	{
	}

	FTabId(const FName& InTabType)
		: TabType(InTabType)
		, InstanceId(INDEX_NONE)
	{
	}

	bool operator==(const FTabId& Other) const { return TabType == Other.TabType && InstanceId == Other.InstanceId; }
	FString ToString() const { return InstanceId == INDEX_NONE ? TabType.ToString() : FString::Printf(TEXT("%s : %d"), *TabType.ToString(), InstanceId); }

	FName TabType;
	int32 InstanceId;
};

/** What a spawn function is told: the window that will hold the tab and the id it is opened under. */
class SLATE_API FSpawnTabArgs
{
public:
	FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabBeingSpawenedId)
		: TabIdBeingSpawned(InTabBeingSpawenedId)
		, OwnerWindow(InOwnerWindow)
	{
	}

	const TSharedPtr<SWindow>& GetOwnerWindow() const { return OwnerWindow; }
	const FTabId& GetTabId() const { return TabIdBeingSpawned; }

private:
	FTabId TabIdBeingSpawned;
	TSharedPtr<SWindow> OwnerWindow;
};

DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SDockTab>, FOnSpawnTab, const FSpawnTabArgs&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FCanSpawnTab, const FSpawnTabArgs&);

namespace ETabSpawnerMenuType
{
	/** How a spawner shows in the Window menu. */
	enum Type
	{
		Enabled,
		Disabled,
		/** Not listed: only code (commands, menus of its own) opens the tab. */
		Hidden,
	};
}

/** A registered way to make one kind of tab, with what the Window menu shows for it. */
class SLATE_API FTabSpawnerEntry : public FWorkspaceItem
{
	friend class FTabManager;

public:
	FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab);

	FTabSpawnerEntry& SetDisplayName(const FText& InLegibleName);
	FTabSpawnerEntry& SetTooltipText(const FText& InTooltipText);
	FTabSpawnerEntry& SetIcon(const FSlateIcon& InIcon);
	FTabSpawnerEntry& SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType);
	FTabSpawnerEntry& SetAutoGenerateMenuEntry(bool bInAutoGenerateMenuEntry);
	/** Puts the spawner under InGroup in the Window menu. */
	FTabSpawnerEntry& SetGroup(const TSharedRef<FWorkspaceItem>& InGroup);

	FName GetTabType() const { return TabType; }
	ETabSpawnerMenuType::Type GetMenuType() const { return MenuType.Get(ETabSpawnerMenuType::Enabled); }
	bool GetAutoGenerateMenuEntry() const { return bAutoGenerateMenuEntry; }
	bool CanSpawnTab(const FSpawnTabArgs& Args) const { return !CanSpawnTabMethod.IsBound() || CanSpawnTabMethod.Execute(Args); }

private:
	FName TabType;
	FOnSpawnTab OnSpawnTab;
	FCanSpawnTab CanSpawnTabMethod;
	TAttribute<ETabSpawnerMenuType::Type> MenuType;
	bool bAutoGenerateMenuEntry = true;
};

namespace ETabState
{
	/** Whether a tab of a layout is open or was closed (the layout keeps where it was). */
	enum Type
	{
		OpenedTab = 0x1 << 0,
		ClosedTab = 0x1 << 1,
		InvalidTab = 0x1 << 2,
	};
}

/** Whether restoring a layout may give no widget for an area none of whose tabs can be opened. */
enum class EOutputCanBeNullptr
{
	Never,
	IfNoTabValid,
	IfNoOpenTabValid,
};

/**
 * Keeps the tab spawners of one area of the editor (the level editor has one) and the tabs opened through them.
 * TryInvokeTab brings an open tab of that id forward or spawns one; a tab's RequestCloseTab takes it off the list.
 */
class SLATE_API FTabManager : public TSharedFromThis<FTabManager>
{
	friend class SDockTab;
	friend class FGlobalTabmanager;

public:
	class FStack;
	class FSplitter;
	class FArea;

	/** A tab of a layout: its id and whether it is open there. */
	struct FTab
	{
		FTab(const FTabId& InTabId, ETabState::Type InTabState)
			: TabId(InTabId)
			, TabState(InTabState)
		{
		}

		FTabId TabId;
		ETabState::Type TabState;
	};

	/** A part of a layout: a stack of tabs, or a splitter (or area) of further parts. */
	class SLATE_API FLayoutNode : public TSharedFromThis<FLayoutNode>
	{
	public:
		virtual ~FLayoutNode() = default;
		virtual TSharedPtr<FStack> AsStack() { return nullptr; }
		virtual TSharedPtr<FSplitter> AsSplitter() { return nullptr; }
		virtual TSharedPtr<FArea> AsArea() { return nullptr; }
		float GetSizeCoefficient() const { return SizeCoefficient; }

	protected:
		float SizeCoefficient = 1.f;
	};

	/** Tabs shown one at a time, in one place. */
	class SLATE_API FStack : public FLayoutNode
	{
	public:
		TSharedRef<FStack> AddTab(const FName TabType, ETabState::Type InTabState);
		TSharedRef<FStack> AddTab(const FTabId& TabId, ETabState::Type InTabState);
		TSharedRef<FStack> SetSizeCoefficient(const float InSizeCoefficient);
		TSharedRef<FStack> SetHideTabWell(const bool InHideTabWell);
		TSharedRef<FStack> SetForegroundTab(const FTabId& TabId);
		TSharedPtr<FStack> AsStack() override { return StaticCastSharedRef<FStack>(AsShared()); }
		const TArray<FTab>& GetTabs() const { return Tabs; }

	protected:
		TArray<FTab> Tabs;
		FTabId ForegroundTabId;
		bool bHideTabWell = false;
	};

	/** Parts side by side or one above the other. */
	class SLATE_API FSplitter : public FLayoutNode
	{
	public:
		TSharedRef<FSplitter> Split(TSharedRef<FLayoutNode> InNode);
		TSharedRef<FSplitter> SetSizeCoefficient(const float InSizeCoefficient);
		TSharedRef<FSplitter> SetOrientation(const EOrientation InOrientation);
		EOrientation GetOrientation() const { return Orientation; }
		TSharedPtr<FSplitter> AsSplitter() override { return StaticCastSharedRef<FSplitter>(AsShared()); }
		const TArray<TSharedRef<FLayoutNode>>& GetChildNodes() const { return ChildNodes; }

	protected:
		TArray<TSharedRef<FLayoutNode>> ChildNodes;
		EOrientation Orientation = Orient_Horizontal;
	};

	/** A window's parts: the main window's (the primary area) or a floating window's. */
	class SLATE_API FArea : public FSplitter
	{
	public:
		TSharedRef<FArea> Split(TSharedRef<FLayoutNode> InNode);
		TSharedRef<FArea> SetOrientation(const EOrientation InOrientation);
		TSharedPtr<FArea> AsArea() override { return StaticCastSharedRef<FArea>(AsShared()); }
	};

	/** Where an editor's tabs are and which of them are open: what the editor saves of its window and brings back. */
	class SLATE_API FLayout : public TSharedFromThis<FLayout>
	{
	public:
		explicit FLayout(const FName& InLayoutName)
			: LayoutName(InLayoutName)
		{
		}

		/** The layout written as text (JSON, the form the editor's layout files keep); null for text that is none. */
		static TSharedPtr<FLayout> NewFromString(const FString& LayoutAsText);
		FString ToString() const;

		TSharedRef<FLayout> AddArea(const TSharedRef<FArea>& InArea);
		FName GetLayoutName() const { return LayoutName; }
		const TArray<TSharedRef<FArea>>& GetAreas() const { return Areas; }
		TWeakPtr<FArea> GetPrimaryArea() const { return Areas.IsValidIndex(PrimaryAreaIndex) ? TWeakPtr<FArea>(Areas[PrimaryAreaIndex]) : nullptr; }

	private:
		FName LayoutName;
		TArray<TSharedRef<FArea>> Areas;
		int32 PrimaryAreaIndex = 0;
	};

	static TSharedRef<FLayout> NewLayout(const FName LayoutName);
	static TSharedRef<FArea> NewPrimaryArea();
	static TSharedRef<FStack> NewStack();
	static TSharedRef<FSplitter> NewSplitter();

	virtual ~FTabManager() = default;

	/**
	 * Opens the tabs the layout has open, each through its spawner; a tab whose spawner is not registered (yet) is left
	 * closed. The stand-in arranges nothing: the widget it returns stands for the restored area.
	 */
	TSharedPtr<SWidget> RestoreFrom(const TSharedRef<FLayout>& Layout, const TSharedPtr<SWindow>& ParentWindow, const bool bEmbedTitleAreaContent = false, const EOutputCanBeNullptr RestoreAreaOutputCanBeNullptr = EOutputCanBeNullptr::Never);

	/**
	 * Registers how to spawn tabs of TabId. A second registration of the same id replaces the first and is logged, as
	 * the engine reports it.
	 */
	FTabSpawnerEntry& RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	/** True when a spawner of that id was removed. */
	bool UnregisterTabSpawner(const FName TabId);
	void UnregisterAllTabSpawners();
	bool HasTabSpawner(FName TabId) const;

	/** The open tab of TabId, or a newly spawned one; null when no spawner of that id exists or it refuses. */
	TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);
	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;

	TSharedPtr<SDockTab> GetOwnerTab() const { return OwnerTabPtr.Pin(); }
	TSharedRef<FWorkspaceItem> GetLocalWorkspaceMenuRoot() const { return LocalWorkspaceMenuRoot.ToSharedRef(); }
	TSharedRef<FWorkspaceItem> AddLocalWorkspaceMenuCategory(const FText& CategoryTitle);

	// What the stand-in keeps for tests to see: the registered spawners and the open tabs.

	/** The spawner registered under TabId, or null. */
	STANDIN_TEST_HOOK TSharedPtr<FTabSpawnerEntry> FindTabSpawnerFor(FName TabId) const;
	/** Registered spawner ids, in registration order. */
	STANDIN_TEST_HOOK TArray<FName> GetTabSpawnerIds() const;
	/** Open tabs, oldest first. */
	STANDIN_TEST_HOOK TArray<TSharedRef<SDockTab>> GetLiveTabs() const;

protected:
	explicit FTabManager(const TSharedPtr<SDockTab>& InOwnerTab);

private:
	/** A tab closed: it leaves the open tabs. */
	void OnTabClosing(const TSharedRef<SDockTab>& TabBeingClosed);

	TMap<FName, TSharedRef<FTabSpawnerEntry>> TabSpawner;
	TArray<TSharedRef<SDockTab>> LiveTabs;
	TWeakPtr<SDockTab> OwnerTabPtr;
	TSharedPtr<FWorkspaceItem> LocalWorkspaceMenuRoot;
};

/** The application's own tab manager: nomad tabs, and the tab managers of the editors inside major tabs. */
class SLATE_API FGlobalTabmanager : public FTabManager
{
public:
	static const TSharedRef<FGlobalTabmanager>& Get();

	/** A tab manager for the area inside OwnerTab (a major tab). */
	TSharedRef<FTabManager> NewTabManager(const TSharedRef<SDockTab>& InOwnerTab);

	/** Registers a tab that lives outside any editor (a nomad tab): TryInvokeTab opens it from anywhere. */
	FTabSpawnerEntry& RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	void UnregisterNomadTabSpawner(const FName TabId);

private:
	FGlobalTabmanager();
};
