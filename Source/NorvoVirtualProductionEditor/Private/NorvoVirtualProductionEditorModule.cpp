#include "NorvoVirtualProductionEditorModule.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineGlobals.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProduction.h"
#include "LevelEditor.h"
#include "NorvoVirtualProductionSettings.h"
#include "PlayInEditorDataTypes.h"

DEFINE_LOG_CATEGORY(LogNorvoVirtualProductionEditor);

void FNorvoVirtualProductionEditorModule::StartupModule()
{
	if (StaticGameCheck() == 1)
	{
		return;
	}

	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	MapChangedHandle = LevelEditor.OnMapChanged().AddRaw(this, &FNorvoVirtualProductionEditorModule::OnMapChanged);
}

void FNorvoVirtualProductionEditorModule::ShutdownModule()
{
	// The level editor may outlive this module: no handler of ours may stay bound to it.
	if (MapChangedHandle.IsValid())
	{
		if (FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>("LevelEditor"))
		{
			LevelEditor->OnMapChanged().Remove(MapChangedHandle);
		}
		MapChangedHandle.Reset();
	}
}

void FNorvoVirtualProductionEditorModule::OnMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	switch (MapChangeType)
	{
		case EMapChangeType::TearDownWorld:
			INorvoVirtualProduction::Get().OnLevelTearDown();
			break;
		case EMapChangeType::LoadMap:
		case EMapChangeType::NewMap:
			INorvoVirtualProduction::Get().OnLevelLoad();
			break;
		default:
			break;
	}
}

void FNorvoVirtualProductionEditorModule::PlayInEditor()
{
	if (GEditor && !GEditor->PlayWorld && !GEditor->GetPlaySessionRequest().IsSet())
	{
		GEditor->RequestPlaySession(FRequestPlaySessionParams());
	}
}

void FNorvoVirtualProductionEditorModule::StopPlayInEditor()
{
	if (GEditor && GEditor->PlayWorld)
	{
		GEditor->RequestEndPlayMap();
	}
}

bool FNorvoVirtualProductionEditorModule::IsPlayInEditor()
{
	return GEditor && GEditor->PlayWorld != nullptr;
}

UWorld* FNorvoVirtualProductionEditorModule::GetWorld()
{
	if (IsPlayInEditor())
	{
		return GEditor->PlayWorld;
	}
	if (GEngine)
	{
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (Context.WorldType == EWorldType::Game && Context.World())
			{
				return Context.World();
			}
		}
	}
	return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
}

bool FNorvoVirtualProductionEditorModule::GetGameModeOverride(TSubclassOf<AGameModeBase>& OutGameMode)
{
	if (!bGameModeOverrideSet)
	{
		return false;
	}
	OutGameMode = GameModeOverride;
	return true;
}

void FNorvoVirtualProductionEditorModule::SetGameModeOverride(TSubclassOf<AGameModeBase> GameMode)
{
	// The first class handed over stays for the module's lifetime.
	if (!bGameModeOverrideSet)
	{
		GameModeOverride = GameMode;
		bGameModeOverrideSet = true;
	}
}

FString FNorvoVirtualProductionEditorModule::GetRenderManagerAddress()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return Settings && Settings->bUseRemoteRenderer ? Settings->ManagerAddress : FString();
}

IMPLEMENT_MODULE(FNorvoVirtualProductionEditorModule, NorvoVirtualProductionEditor)
