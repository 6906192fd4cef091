#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Modules/ModuleInterface.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "UnrealEdMisc.h"

class FTabManager;
class FUICommandInfo;
class IAssetViewport;
class ILevelEditor;
class ILevelViewportLayoutEntity;
class SLevelViewport;
struct FAssetEditorViewportConstructionArgs;
class SDockTab;
class UWorld;

/** A custom type of level viewport: how to make a pane of it, and the command that switches a pane to it. */
struct FViewportTypeDefinition
{
	typedef TFunction<TSharedRef<ILevelViewportLayoutEntity>(const FAssetEditorViewportConstructionArgs&)> FFactoryFunctionType;

	FViewportTypeDefinition(const FFactoryFunctionType& InFactory, TSharedPtr<FUICommandInfo> InActivationCommand)
		: ActivationCommand(InActivationCommand)
		, FactoryFunction(InFactory)
	{
	}

	TSharedPtr<FUICommandInfo> ActivationCommand;
	FFactoryFunctionType FactoryFunction;
};

/**
 * The level editor ("LevelEditor"): the editor's main window. Others extend its menus and toolbar through the
 * extensibility managers and follow map changes through OnMapChanged. The stand-in draws nothing: it keeps the
 * extenders as given and broadcasts the map changes the editor reports. Its window (a major tab with its tab manager
 * and a level viewport showing the editor's main viewport) opens once the editor's main frame is up (the end of the
 * engine loop's start-up, in an editor that is not a commandlet) and closes with its tab or before the engine exits.
 * When the window opens, its tab manager is announced (OnTabManagerChanged, so others register their tabs) and then
 * the tabs of the editor's layout ("LevelEditor_Layout_v1.4" in EditorLayout.ini) that are open there are opened.
 */
class LEVELEDITOR_API FLevelEditorModule : public IModuleInterface, public IHasMenuExtensibility, public IHasToolBarExtensibility
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

	/** The editor's map was loaded, saved, made or is about to be torn down. */
	DECLARE_EVENT_TwoParams(FLevelEditorModule, FMapChangedEvent, UWorld*, EMapChangeType);
	virtual FMapChangedEvent& OnMapChanged() { return MapChangedEvent; }
	/** Called by the editor when its map changes (UEditorEngine, FEditorFileUtils). */
	virtual void BroadcastMapChanged(UWorld* World, EMapChangeType MapChangeType);

	TSharedPtr<FExtensibilityManager> GetMenuExtensibilityManager() override { return MenuExtensibilityManager; }
	TSharedPtr<FExtensibilityManager> GetToolBarExtensibilityManager() override { return ToolBarExtensibilityManager; }
	virtual TSharedPtr<FExtensibilityManager> GetModeBarExtensibilityManager() { return ModeBarExtensibilityManager; }

	/** Makes an extender for a toolbar menu from the level editor's commands. */
	DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<FExtender>, FLevelEditorMenuExtender, const TSharedRef<FUICommandList>);
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarViewMenuExtenders() { return LevelEditorToolbarViewMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarBuildMenuExtenders() { return LevelEditorToolbarBuildMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarCompileMenuExtenders() { return LevelEditorToolbarCompileMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarSourceControlMenuExtenders() { return LevelEditorToolbarSourceControlMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarCreateMenuExtenders() { return LevelEditorToolbarCreateMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarPlayMenuExtenders() { return LevelEditorToolbarPlayMenuExtenders; }
	virtual TArray<FLevelEditorMenuExtender>& GetAllLevelEditorToolbarCinematicsMenuExtenders() { return LevelEditorToolbarCinematicsMenuExtenders; }
	virtual TArray<TSharedPtr<FExtender>>& GetAllLevelEditorToolbarBlueprintsMenuExtenders() { return LevelEditorToolbarBlueprintsMenuExtenders; }

	/** The tab manager of the level editor's window; null until the level editor's window exists. */
	virtual TSharedPtr<FTabManager> GetLevelEditorTabManager() const { return LevelEditorTabManager; }
	/**
	 * Makes a new tab manager for the level editor inside OwnerTab (the level editor's major tab) and broadcasts
	 * OnTabManagerChanged; what was registered with the previous one is gone with it. Nothing happens for a null tab.
	 */
	virtual void SetLevelEditorTabManager(const TSharedPtr<SDockTab>& OwnerTab);
	/** Opens the level editor's window: its major tab, a tab manager inside it, and its level viewport. */
	virtual void SummonLevelEditorUI();
	/** The dock tab the level editor's window lives in; null until it opens. */
	virtual TSharedPtr<SDockTab> GetLevelEditorTab() const { return LevelEditorTab; }

	/** The level editor's active viewport; null while its window is closed. */
	virtual TSharedPtr<IAssetViewport> GetFirstActiveViewport();
	/** The same viewport as the level viewport widget it is. */
	virtual TSharedPtr<SLevelViewport> GetFirstActiveLevelViewport();
	/** The level editor's window; null while it is closed. */
	virtual TSharedPtr<ILevelEditor> GetFirstLevelEditor() const;

	/** The level editor's tab manager was made or replaced. */
	DECLARE_EVENT(FLevelEditorModule, FTabManagerChangedEvent);
	virtual FTabManagerChangedEvent& OnTabManagerChanged() { return TabManagerChangedEvent; }

	/** Custom viewport types, by name; a pane of a layout can be switched to any of them. */
	void RegisterViewportType(FName InLayoutName, const FViewportTypeDefinition& InDefinition) { CustomViewports.Add(InLayoutName, InDefinition); }
	void UnregisterViewportType(FName InLayoutName) { CustomViewports.Remove(InLayoutName); }
	/** Calls Iter with each registered viewport type, in registration order. */
	void IterateViewportTypes(TFunctionRef<void(FName, const FViewportTypeDefinition&)> Iter);
	/** A new pane of the registered type; the type must be registered. */
	UE_DEPRECATED(4.26, "Use FactoryViewport from inside of a FLevelViewportTabContent.")
	TSharedRef<ILevelViewportLayoutEntity> FactoryViewport(FName InTypeName, const FAssetEditorViewportConstructionArgs& ConstructionArgs) const;

	/** Every level viewport redraws (bInvalidateHitProxies: its hit proxies too). */
	DECLARE_EVENT_OneParam(FLevelEditorModule, FRedrawLevelEditingViewportsEvent, bool);
	virtual FRedrawLevelEditingViewportsEvent& OnRedrawLevelEditingViewports() { return RedrawLevelEditingViewportsEvent; }
	virtual void BroadcastRedrawViewports(bool bInvalidateHitProxies) { RedrawLevelEditingViewportsEvent.Broadcast(bInvalidateHitProxies); }

	/** The level editor's own commands. */
	virtual const TSharedRef<FUICommandList> GetGlobalLevelEditorActions() const { return GlobalLevelEditorActions; }

private:
	void OnEngineLoopInitComplete();
	/** Opens the tabs the editor's saved layout has open in the level editor's window. */
	void RestoreLayout();
	/** The window's viewport goes with it: widgets laid over the viewport are dropped. */
	void CloseLevelViewport();

	FMapChangedEvent MapChangedEvent;
	FRedrawLevelEditingViewportsEvent RedrawLevelEditingViewportsEvent;
	TMap<FName, FViewportTypeDefinition> CustomViewports;
	FTabManagerChangedEvent TabManagerChangedEvent;
	TSharedPtr<FTabManager> LevelEditorTabManager;
	TSharedPtr<SDockTab> LevelEditorTab;
	TSharedPtr<SLevelViewport> LevelViewport;
	TSharedPtr<ILevelEditor> LevelEditorWindow;
	FDelegateHandle EngineLoopInitCompleteHandle;
	FDelegateHandle EnginePreExitHandle;
	TSharedPtr<FExtensibilityManager> MenuExtensibilityManager;
	TSharedPtr<FExtensibilityManager> ToolBarExtensibilityManager;
	TSharedPtr<FExtensibilityManager> ModeBarExtensibilityManager;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarViewMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarBuildMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarCompileMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarSourceControlMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarCreateMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarPlayMenuExtenders;
	TArray<FLevelEditorMenuExtender> LevelEditorToolbarCinematicsMenuExtenders;
	TArray<TSharedPtr<FExtender>> LevelEditorToolbarBlueprintsMenuExtenders;
	TSharedRef<FUICommandList> GlobalLevelEditorActions = MakeShared<FUICommandList>();
};
