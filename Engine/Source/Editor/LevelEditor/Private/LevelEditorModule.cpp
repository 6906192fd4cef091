#include "LevelEditor.h"
#include "LevelViewportLayout.h"
#include "Engine/World.h"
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
	StandInSetLevelEditorMapChangedHandler([this](UWorld* World, EMapChangeType MapChangeType) { BroadcastMapChanged(World, MapChangeType); });
}

void FLevelEditorModule::ShutdownModule()
{
	StandInSetLevelEditorMapChangedHandler(nullptr);
	FCoreDelegates::OnFEngineLoopInitComplete.Remove(EngineLoopInitCompleteHandle);
	EngineLoopInitCompleteHandle.Reset();
	TabManagerChangedEvent.Clear();
	LevelEditorTabManager.Reset();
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
	LevelEditorTab = SNew(SDockTab)
		.Label(FText::FromString(TEXT("Level Editor")))
		.TabRole(ETabRole::MajorTab);
	SetLevelEditorTabManager(LevelEditorTab);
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
