#include "LevelEditor.h"
#include "LevelViewportLayout.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "LevelEditorViewport.h"
#include "SLevelViewport.h"
#include "Framework/Docking/TabManager.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Docking/SDockTab.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelEditor, Log, All);

void FLevelEditorModule::StartupModule()
{
	MenuExtensibilityManager = MakeShared<FExtensibilityManager>();
	ToolBarExtensibilityManager = MakeShared<FExtensibilityManager>();
	ModeBarExtensibilityManager = MakeShared<FExtensibilityManager>();
	// The editor opens its main frame, and the level editor's window in it, once the engine loop has started.
	EngineLoopInitCompleteHandle = FCoreDelegates::OnFEngineLoopInitComplete.AddRaw(this, &FLevelEditorModule::OnEngineLoopInitComplete);
	// The main frame closes before the editor exits: the viewport lets go of the editor's viewport client in time.
	EnginePreExitHandle = FCoreDelegates::OnEnginePreExit.AddRaw(this, &FLevelEditorModule::CloseLevelViewport);
	StandInSetLevelEditorMapChangedHandler([this](UWorld* World, EMapChangeType MapChangeType) { BroadcastMapChanged(World, MapChangeType); });
}

void FLevelEditorModule::ShutdownModule()
{
	StandInSetLevelEditorMapChangedHandler(nullptr);
	FCoreDelegates::OnFEngineLoopInitComplete.Remove(EngineLoopInitCompleteHandle);
	EngineLoopInitCompleteHandle.Reset();
	FCoreDelegates::OnEnginePreExit.Remove(EnginePreExitHandle);
	EnginePreExitHandle.Reset();
	CloseLevelViewport();
	TabManagerChangedEvent.Clear();
	LevelEditorTabManager.Reset();
	if (LevelEditorTab.IsValid())
	{
		// Whoever still holds the tab may close it after this module is gone.
		LevelEditorTab->SetOnTabClosed(SDockTab::FOnTabClosedCallback());
	}
	LevelEditorTab.Reset();
	MapChangedEvent.Clear();
	MenuExtensibilityManager.Reset();
	ToolBarExtensibilityManager.Reset();
	ModeBarExtensibilityManager.Reset();
}

void FLevelEditorModule::BroadcastMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	UE_LOG(LogLevelEditor, Log, TEXT("Map changed: %s (%s)."), LexToString(MapChangeType), World ? *World->GetMapName() : TEXT("no world"));
	MapChangedEvent.Broadcast(World, MapChangeType);
}

void FLevelEditorModule::OnEngineLoopInitComplete()
{
	if (GIsEditor && !IsRunningCommandlet() && !LevelEditorTabManager.IsValid())
	{
		SummonLevelEditorUI();
	}
}

void FLevelEditorModule::SummonLevelEditorUI()
{
	CloseLevelViewport();
	// The window shows the editor's own viewport: the one the editor's viewport list and camera calls already know.
	TSharedPtr<FLevelEditorViewportClient> MainClient = GEditor ? GEditor->StandInGetMainViewportClient() : nullptr;
	if (MainClient.IsValid())
	{
		LevelViewport = SNew(SLevelViewport)
			.LevelEditorViewportClient(MainClient)
			.ConfigKey(TEXT("Viewport 1"));
	}
	LevelEditorTab = SNew(SDockTab)
		.Label(FText::FromString(TEXT("Level Editor")))
		.TabRole(ETabRole::MajorTab)
		.OnTabClosed(SDockTab::FOnTabClosedCallback::CreateLambda([this](TSharedRef<SDockTab> ClosedTab)
			{
				if (LevelEditorTab == ClosedTab)
				{
					CloseLevelViewport();
				}
			}))
		[
			LevelViewport.IsValid() ? StaticCastSharedRef<SWidget>(LevelViewport.ToSharedRef()) : SNullWidget::NullWidget
		];
	SetLevelEditorTabManager(LevelEditorTab);
}

void FLevelEditorModule::CloseLevelViewport()
{
	if (LevelEditorTab.IsValid())
	{
		LevelEditorTab->SetContent(SNullWidget::NullWidget);
	}
	LevelViewport.Reset();
}

TSharedPtr<IAssetViewport> FLevelEditorModule::GetFirstActiveViewport()
{
	return GetFirstActiveLevelViewport();
}

TSharedPtr<SLevelViewport> FLevelEditorModule::GetFirstActiveLevelViewport()
{
	return LevelViewport;
}

void FLevelEditorModule::SetLevelEditorTabManager(const TSharedPtr<SDockTab>& OwnerTab)
{
	if (!OwnerTab.IsValid())
	{
		return;
	}
	LevelEditorTabManager = FGlobalTabmanager::Get()->NewTabManager(OwnerTab.ToSharedRef());
	UE_LOG(LogLevelEditor, Log, TEXT("Level editor tab manager created."));
	TabManagerChangedEvent.Broadcast();
}

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor);

TSharedRef<ILevelViewportLayoutEntity> FLevelEditorModule::FactoryViewport(FName InTypeName, const FAssetEditorViewportConstructionArgs& ConstructionArgs) const
{
	const FViewportTypeDefinition* Definition = CustomViewports.Find(InTypeName);
	checkf(Definition, TEXT("No viewport type %s is registered."), *InTypeName.ToString());
	return Definition->FactoryFunction(ConstructionArgs);
}
