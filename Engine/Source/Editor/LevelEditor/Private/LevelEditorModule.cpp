#include "LevelEditor.h"
#include "Engine/World.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelEditor, Log, All);

namespace
{
	const TCHAR* ToString(EMapChangeType Type)
	{
		switch (Type)
		{
		case EMapChangeType::LoadMap: return TEXT("LoadMap");
		case EMapChangeType::SaveMap: return TEXT("SaveMap");
		case EMapChangeType::NewMap: return TEXT("NewMap");
		case EMapChangeType::TearDownWorld: return TEXT("TearDownWorld");
		}
		return TEXT("Unknown");
	}
}

void FLevelEditorModule::StartupModule()
{
	MenuExtensibilityManager = MakeShared<FExtensibilityManager>();
	ToolBarExtensibilityManager = MakeShared<FExtensibilityManager>();
	ModeBarExtensibilityManager = MakeShared<FExtensibilityManager>();
}

void FLevelEditorModule::ShutdownModule()
{
	MapChangedEvent.Clear();
	MenuExtensibilityManager.Reset();
	ToolBarExtensibilityManager.Reset();
	ModeBarExtensibilityManager.Reset();
}

void FLevelEditorModule::BroadcastMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	UE_LOG(LogLevelEditor, Log, TEXT("Map changed: %s (%s)."), ToString(MapChangeType), World ? *World->GetMapName() : TEXT("no world"));
	MapChangedEvent.Broadcast(World, MapChangeType);
}

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor);
