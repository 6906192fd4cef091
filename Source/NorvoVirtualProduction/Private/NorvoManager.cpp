#include "NorvoManager.h"

#include "NorvoEditorAccess.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "INorvoVirtualProduction.h"
#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif
#include "NorvoKynmar.h"
#include "NorvoModeText.h"
#include "NorvoModuleSingleton.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/Package.h"

#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"

namespace
{
	TNorvoModuleSingleton<UNorvoManager> GNorvoManager;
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
	return GNorvoManager.Get();
}


namespace
{
	using NorvoEditorAccess::FindEditor;

	bool IsMovieCaptureActive(INorvoVirtualProductionEditor* Editor)
	{
#if WITH_EDITOR
		return Editor && Editor->IsMovieCaptureActive();
#else
		return false;
#endif
	}

	bool IsPlayInEditor(INorvoVirtualProductionEditor* Editor)
	{
#if WITH_EDITOR
		return Editor && Editor->IsPlayInEditor();
#else
		return false;
#endif
	}
}

void UNorvoManager::Tick(float DeltaTime)
{
	// Runs every frame in a game too, where the editor module is not loaded: editor-only work is skipped then.
	INorvoVirtualProductionEditor* Editor = FindEditor();
	if (bIsRendering && !IsMovieCaptureActive(Editor))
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

	const bool bIsInPIE = IsPlayInEditor(Editor);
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
#if WITH_EDITOR
	if (Editor)
	{
		Editor->InitLevelSequenceFrameRate();
		if (bGameModeFound)
		{
			Editor->SetGameModeOverride(GameModeClass);
		}
	}
#endif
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
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = FindEditor())
	{
		return Editor->GetWorld();
	}
#endif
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

namespace
{
	const TCHAR* ColourName(const FNorvoStatus& Status)
	{
		return Status.IndicatorColour == FLinearColor::Green ? TEXT("green") : Status.IndicatorColour == FLinearColor::Yellow ? TEXT("yellow") : TEXT("red");
	}

	/** The operator's log shows each light when it changes, so a stage without the status panel can be followed. */
	void LogIfChanged(const TCHAR* Light, const FNorvoStatus& Before, const FNorvoStatus& After)
	{
		if (Before.IndicatorColour != After.IndicatorColour || Before.Message != After.Message)
		{
			UE_LOG(LogNorvoVirtualProduction, Display, TEXT("%s light %s%s%s"), Light, ColourName(After), After.Message.IsEmpty() ? TEXT("") : TEXT(": "), *After.Message);
		}
	}
}

void UNorvoManager::UpdateStatus()
{
	const FNorvoStatus Before[] = {TrackingStatus, LensStatus, VideoStatus, SyncStatus};
	UpdateTrackingStatus();
	UpdateLensStatus();
	UpdateVideoStatus();
	UpdateSyncStatus();
	// The very first refresh reports every light.
	const bool bFirst = !bStatusReported;
	bStatusReported = true;
	const TCHAR* const Names[] = {TEXT("Tracking"), TEXT("Lens"), TEXT("Video"), TEXT("Sync")};
	const FNorvoStatus* After[] = {&TrackingStatus, &LensStatus, &VideoStatus, &SyncStatus};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		FNorvoStatus Unknown;
		Unknown.Message = TEXT("\n");
		LogIfChanged(Names[Index], bFirst ? Unknown : Before[Index], *After[Index]);
	}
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
