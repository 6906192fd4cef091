#include "NorvoVirtualProductionEditorModule.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineGlobals.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProduction.h"
#include "Kismet2/DebuggerCommands.h"
#include "LevelEditor.h"
#include "NorvoMediaEditorSubsystem.h"
#include "NorvoRenderManager.h"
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

	UNorvoRenderManager::Get();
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

void FNorvoVirtualProductionEditorModule::PlayInEditor()
{
	if (GEditor && GEditor->PlayWorld)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("A PIE session already running"));
		return;
	}
	FPlayWorldCommandCallbacks::StartPlayFromHere();
}

void FNorvoVirtualProductionEditorModule::StopPlayInEditor()
{
	if (!FPlayWorldCommandCallbacks::HasPlayWorld())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("There is no PIE session to stop"));
		return;
	}
	GEditor->RequestEndPlayMap();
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

void FNorvoVirtualProductionEditorModule::RemoteRenderStartRecord()
{
	UNorvoRenderManager::Get()->OnStartRecord();
}

bool FNorvoVirtualProductionEditorModule::CheckRemoteRenderSourceControl(FString& OutMessage)
{
	return UNorvoRenderManager::Get()->CheckSourceControlState(OutMessage);
}

void FNorvoVirtualProductionEditorModule::TriggerRemoteRender(UObject* MainSequence)
{
	UNorvoRenderManager::Get()->OnStopRecord(MainSequence);
}

bool FNorvoVirtualProductionEditorModule::FailRemoteRender(const FString& Reason)
{
	UNorvoRenderManager::Get()->FailRecording(Reason);
	return false;
}

bool FNorvoVirtualProductionEditorModule::IsRemoteRenderReady()
{
	return !UNorvoRenderManager::Get()->IsSubmitting();
}

bool FNorvoVirtualProductionEditorModule::IsMediaDeviceValid()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media && Media->IsMediaDeviceValid();
}

bool FNorvoVirtualProductionEditorModule::GetMediaFormatStrings(FString& Input, FString& Output)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	if (!Media)
	{
		return false;
	}
	Input = Media->GetInputFormatString(ENorvoMediaIOSignal::Fill);
	Output = Media->GetOutputFormatString(ENorvoMediaIOSignal::Fill);
	return true;
}

FFrameRate FNorvoVirtualProductionEditorModule::GetInputFrameRate()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetInputFrameRate(ENorvoMediaIOSignal::Fill) : FFrameRate(60000, 1);
}

FFrameRate FNorvoVirtualProductionEditorModule::GetOutputFrameRate()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetOutputFrameRate(ENorvoMediaIOSignal::Fill) : FFrameRate(60000, 1);
}

EMediaIOStandardType FNorvoVirtualProductionEditorModule::GetInputStandard()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetInputStandard(ENorvoMediaIOSignal::Fill) : EMediaIOStandardType::Progressive;
}

EMediaIOStandardType FNorvoVirtualProductionEditorModule::GetOutputStandard()
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media ? Media->GetOutputStandard(ENorvoMediaIOSignal::Fill) : EMediaIOStandardType::Progressive;
}

bool FNorvoVirtualProductionEditorModule::GetMediaStates(bool& FillPlaying, bool& KeyPlaying, bool& FillCapturing, bool& KeyCapturing)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	if (!Media)
	{
		return false;
	}
	FillPlaying = Media->IsPlaying(ENorvoMediaIOSignal::Fill);
	KeyPlaying = Media->IsPlaying(ENorvoMediaIOSignal::Key);
	FillCapturing = Media->IsCapturing(ENorvoMediaIOSignal::Fill);
	KeyCapturing = Media->IsCapturing(ENorvoMediaIOSignal::Key);
	return true;
}

UMediaSource* FNorvoVirtualProductionEditorModule::GetMediaSource(ENorvoMediaIOSignal Signal)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media && Media->GetHasInput(Signal) ? Media->GetMediaSource(Signal) : nullptr;
}

UMediaTexture* FNorvoVirtualProductionEditorModule::GetMediaTexture(ENorvoMediaIOSignal Signal)
{
	const UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
	return Media && Media->GetHasInput(Signal) ? Media->GetMediaTexture(Signal) : nullptr;
}

IMPLEMENT_MODULE(FNorvoVirtualProductionEditorModule, NorvoVirtualProductionEditor)
