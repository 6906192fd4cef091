#include "NorvoManager.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "NorvoKynmar.h"
#include "NorvoModeText.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/Package.h"

#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"

namespace
{
	UNorvoManager* GNorvoManager = nullptr;
}

UNorvoManager::UNorvoManager()
{
	bIsDefaultObject = HasAnyFlags(RF_ClassDefaultObject);

	// Looked up once per process; a missing class is reported by the class finder itself.
	static ConstructorHelpers::FClassFinder<AGameModeBase> EmptyGameMode(TEXT("/NorvoTessaly/NorvoEmptyGameMode"));
	if (EmptyGameMode.Class != nullptr && EmptyGameMode.Class->IsChildOf(AGameModeBase::StaticClass()))
	{
		GameModeClass = EmptyGameMode.Class;
		bGameModeFound = true;
	}
}

UNorvoManager::~UNorvoManager()
{
	// Never creates the bridge: a manager that never ticked, and the class default object, stop nothing.
	if (!bIsDefaultObject && FNorvoVirtualProductionServer::IsCreated())
	{
		FNorvoVirtualProductionServer::Get().StopServer();
	}
}

UNorvoManager* UNorvoManager::Get()
{
	if (!GNorvoManager)
	{
		GNorvoManager = NewObject<UNorvoManager>(GetTransientPackage());
		GNorvoManager->AddToRoot();
	}
	return GNorvoManager;
}

void UNorvoManager::Tick(float DeltaTime)
{
	// Runs every frame in a game too, where the editor module is not loaded: editor-only work is skipped then.
	INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
	if (bIsRendering && !(Editor && Editor->IsMovieCaptureActive()))
	{
		bIsRendering = false;
	}
	if (bIsDefaultObject)
	{
		return;
	}
	if (bFirstTickPending)
	{
		OnFirstTick(Editor);
	}

	const bool bIsInPIE = Editor && Editor->IsPlayInEditor();
	if (bIsInPIE != bWasInPIE)
	{
		BroadcastIfMultiEngineMaster();
		UNorvoMultiCameraManager* MultiCameraManager = UNorvoMultiCameraManager::Get();
		if (bIsInPIE)
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Play in editor started"));
			MultiCameraManager->EnteredPIE();
		}
		else
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Play in editor ended"));
			MultiCameraManager->LeftPIE();
		}
		bWasInPIE = bIsInPIE;
	}

	// Strictly more than the interval; the excess is dropped, so refreshes never bunch up after a long frame.
	TimeSinceStatusUpdate += DeltaTime;
	if (TimeSinceStatusUpdate > StatusUpdateInterval)
	{
		TimeSinceStatusUpdate = 0.0f;
		UpdateStatus();
		RefreshKynmars();
	}
}

void UNorvoManager::OnFirstTick(INorvoVirtualProductionEditor* Editor)
{
	bFirstTickPending = false;
	INorvoVirtualProduction::Get().ApplySettings();
	if (Editor)
	{
		Editor->InitLevelSequenceFrameRate();
		if (bGameModeFound)
		{
			Editor->SetGameModeOverride(GameModeClass);
		}
	}
	UNorvoMultiCameraManager::Get();
	FNorvoVirtualProductionServer::Get();
	UNorvoRecorder::Get();
}

TWeakObjectPtr<UWorld> UNorvoManager::GetWorldContext()
{
	return TWeakObjectPtr<UWorld>(FindWorld());
}

UWorld* UNorvoManager::FindWorld()
{
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		return Editor->GetWorld();
	}
	// A game without the editor module: its game world.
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
	return nullptr;
}

void UNorvoManager::UpdateStatus()
{
	UpdateTrackingStatus();
	UpdateLensStatus();
}

void UNorvoManager::BroadcastIfMultiEngineMaster()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bMultiEngineMaster || !Settings->bShouldBroadcastPIE)
	{
		return;
	}
	if (bWasInPIE)
	{
		FNorvoVirtualProductionServer::BroadcastStop();
	}
	else
	{
		FNorvoVirtualProductionServer::BroadcastPlay();
	}
}

void UNorvoManager::RefreshKynmars()
{
	for (UNorvoKynmar* Kynmar : INorvoVirtualProduction::Get().GetAllKynmars())
	{
		if (Kynmar)
		{
			Kynmar->Refresh();
		}
	}
}

ENorvoVirtualProductionMode UNorvoManager::GetMode()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Norvo settings could not be retrieved"));
		return ENorvoVirtualProductionMode::ZVP_AR;
	}
	return Settings->Mode;
}

FString UNorvoManager::GetModeAsString()
{
	CachedMode = GetMode();
	if (GIsSavingPackage)
	{
		return TEXT("Invalid");
	}
	return NorvoModeText::GetDisplayText(GetMode());
}

bool UNorvoManager::BroadcastChangeLevel(int32 LevelIndex)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bMultiEngineMaster)
	{
		return false;
	}
	return FNorvoVirtualProductionServer::BroadcastSelectLevel(LevelIndex);
}
