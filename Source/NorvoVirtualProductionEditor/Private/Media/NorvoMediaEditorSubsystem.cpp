#include "Media/NorvoMediaEditorSubsystem.h"

#include "Async/Async.h"
#include "IAssetRegistry.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "FileHelpers.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GameFramework/Actor.h"
#include "GenlockedCustomTimeStep.h"
#include "HAL/PlatformProcess.h"
#include "Kismet/GameplayStatics.h"
#include "Media/NorvoMediaDevice.h"
#include "Media/NorvoMediaIOBase.h"
#include "Media/NorvoMediaIOBundle.h"
#include "Media/NorvoMediaSaveGame.h"
#include "MediaOutput.h"
#include "MediaPlayer.h"
#include "MediaSource.h"
#include "MediaTexture.h"
#include "Misc/CoreDelegates.h"
#include "NorvoCameraInterface.h"
#include "NorvoMultiCameraManager.h"
#include "Stage/NorvoStageManager.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "NorvoVPEngineSubsystem.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "Widgets/Notifications/SNotificationList.h"

const TCHAR* UNorvoMediaSaveGame::SlotName = TEXT("NorvoMediaSaveSlot");

UNorvoMediaEditorSubsystem::UNorvoMediaEditorSubsystem() = default;
UNorvoMediaEditorSubsystem::~UNorvoMediaEditorSubsystem() = default;

UNorvoMediaEditorSubsystem* UNorvoMediaEditorSubsystem::Get()
{
	return GEditor ? GEditor->GetEditorSubsystem<UNorvoMediaEditorSubsystem>() : nullptr;
}

void UNorvoMediaEditorSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	if (UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get())
	{
		Manager->OnActiveCameraChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnActiveCameraChanged);
	}
	if (GetRequiresAssetRecreation())
	{
		// The flag is cleared only once the folder is really gone (see OnFilesLoaded): a failed deletion is retried
		// at the next start.
		DestroyAssets();
	}
	if (UNorvoVPEngineSubsystem* Engine = UNorvoVPEngineSubsystem::Get())
	{
		Engine->OnVPModeChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnVPModeChanged);
		Engine->OnVPFormatChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnVPFormatChanged);
		Engine->OnVPHasSyncChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnVPHasSyncChanged);
		Engine->OnbPreKeyerOutputKeyChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnbPreKeyerOutputKeyChanged);
	}
	if (const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>())
	{
		VPMode = Settings->Mode;
		MediaMode.FrameRate = Settings->FrameRate;
		MediaMode.Resolution = Settings->FrameSize;
		MediaMode.Standard = Settings->IoStandard;
	}
	Device = MakeShared<FNorvoMediaDevice>();
	Device->Initialize(MediaMode);
	FEditorDelegates::PostPIEStarted.AddUObject(this, &UNorvoMediaEditorSubsystem::PostPIEStarted);
	FEditorDelegates::EndPIE.AddUObject(this, &UNorvoMediaEditorSubsystem::EndPIE);
	FCoreDelegates::OnEnginePreExit.AddUObject(this, &UNorvoMediaEditorSubsystem::OnEnginePreExit);
}

void UNorvoMediaEditorSubsystem::Deinitialize()
{
	if (UNorvoVPEngineSubsystem* Engine = UNorvoVPEngineSubsystem::Get())
	{
		Engine->OnVPModeChanged().RemoveAll(this);
		Engine->OnVPFormatChanged().RemoveAll(this);
		Engine->OnVPHasSyncChanged().RemoveAll(this);
		Engine->OnbPreKeyerOutputKeyChanged().RemoveAll(this);
	}
	if (Bundle.IsValid())
	{
		Bundle->OnMediaPlayingChanged().RemoveAll(this);
		Bundle->OnMediaCapturingChanged().RemoveAll(this);
		Bundle->OnMediaSynchronizedStateChanged().RemoveAll(this);
	}
	if (FilesLoadedHandle.IsValid())
	{
		if (IAssetRegistry* Registry = IAssetRegistry::Get())
		{
			Registry->OnFilesLoaded().Remove(FilesLoadedHandle);
		}
		FilesLoadedHandle.Reset();
	}
	FEditorDelegates::PostPIEStarted.RemoveAll(this);
	FEditorDelegates::EndPIE.RemoveAll(this);
	FCoreDelegates::OnEnginePreExit.RemoveAll(this);
	Super::Deinitialize();
}

namespace NorvoMediaEditorSubsystem
{
	/** A camera the production mode does not allow gets no video: no bundle, no assets, no inputs or outputs. */
	bool IsAllowedInCurrentMode(const FNorvoCameraRef& CameraRef)
	{
		const UNorvoVPEngineSubsystem* Engine = UNorvoVPEngineSubsystem::Get();
		return CameraRef.IsValid() && (!Engine || CameraRef->IsAllowedMode(Engine->GetVPMode()));
	}
}

void UNorvoMediaEditorSubsystem::OnActiveCameraChanged(TWeakObjectPtr<AActor> Camera, TWeakObjectPtr<AActor> InKeyCamera)
{
	if (Camera == ActiveCamera || !Camera.IsValid())
	{
		return;
	}
	ActiveCamera = Camera;
	KeyCamera = InKeyCamera;
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && !Settings->bPreKeyerOutputKey)
	{
		KeyCamera.Reset();
	}
	if (UNorvoVPEditorSubsystem* EditorSubsystem = UNorvoVPEditorSubsystem::Get())
	{
		EditorSubsystem->UpdateCameras(ActiveCamera, KeyCamera);
	}
	UNorvoVPEngineSubsystem* Engine = UNorvoVPEngineSubsystem::Get();
	if (Engine && Engine->GetVPMode() == ENorvoVirtualProductionMode::ZVP_StudioPreview)
	{
		// The studio preview shows the program camera's video, whatever camera the viewports follow.
		if (UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get())
		{
			ActiveCamera = Manager->GetProgramCamera();
		}
	}
	RunMediaForActiveCamera();
}

void UNorvoMediaEditorSubsystem::RunMediaForActiveCamera()
{
	const FNorvoCameraRef CameraRef(ActiveCamera.Get());
	if (!NorvoMediaEditorSubsystem::IsAllowedInCurrentMode(CameraRef))
	{
		return;
	}
	const FNorvoCameraRef KeyCameraRef(KeyCamera.Get());
	if (Bundle.IsValid())
	{
		Bundle->UpdateCamera(CameraRef, KeyCameraRef);
		if (bOutputsAwaitCamera && !bIsInPIE)
		{
			bOutputsAwaitCamera = false;
			Bundle->RestartOutputs();
		}
		return;
	}
	if (FilesLoadedHandle.IsValid())
	{
		// The media folder is deleted for recreation once the asset registry has loaded: a bundle made now would run
		// on assets deleted under it. It is made right after the deletion, with new assets.
		return;
	}
	Bundle = MakeShared<FNorvoMediaIOBundle>();
	Bundle->OnMediaPlayingChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnMediaPlayingChanged);
	Bundle->OnMediaCapturingChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnMediaCapturingChanged);
	Bundle->OnMediaSynchronizedStateChanged().AddUObject(this, &UNorvoMediaEditorSubsystem::OnMediaSynchronizedStateChanged);
	if (Bundle->Initialize(Device, CameraRef, KeyCameraRef))
	{
		Bundle->RestartAll();
		BundleInitialised.Broadcast();
		BundleInitialisedNative.Broadcast();
	}
}

void UNorvoMediaEditorSubsystem::OnVPModeChanged(ENorvoVirtualProductionMode NewMode)
{
	SetRequiresAssetRecreation(true);
	VPMode = NewMode;
}

void UNorvoMediaEditorSubsystem::OnVPFormatChanged(FFrameRate FrameRate, FIntPoint FrameSize, ENorvoMediaIOStandardType Standard)
{
	SetRequiresAssetRecreation(true);
	MediaMode.FrameRate = FrameRate;
	MediaMode.Resolution = FrameSize;
	switch (Standard)
	{
	case ENorvoMediaIOStandardType::Interlaced:
		MediaMode.Standard = EMediaIOStandardType::Interlaced;
		break;
	case ENorvoMediaIOStandardType::ProgressiveSegmentedFrame:
		MediaMode.Standard = EMediaIOStandardType::ProgressiveSegmentedFrame;
		break;
	default:
		MediaMode.Standard = EMediaIOStandardType::Progressive;
		break;
	}
	if (Device.IsValid())
	{
		Device->ChangeMode(MediaMode);
	}
}

void UNorvoMediaEditorSubsystem::OnVPHasSyncChanged(bool bHasGenlockSync, bool bHasTimecodeSync)
{
	SetRequiresAssetRecreation(true);
}

void UNorvoMediaEditorSubsystem::OnbPreKeyerOutputKeyChanged(bool bPreKeyerOutputKey)
{
	SetRequiresAssetRecreation(true);
}

void UNorvoMediaEditorSubsystem::PostPIEStarted(bool bIsSimulating)
{
	bIsInPIE = true;
	RestartOutputs();
}

void UNorvoMediaEditorSubsystem::EndPIE(bool bIsSimulating)
{
	bIsInPIE = false;
	bOutputsAwaitCamera = false;
	StopOutputs();
	// The play world's viewports are torn down after this event; the outputs start again once the editor settled.
	TWeakObjectPtr<UNorvoMediaEditorSubsystem> WeakThis(this);
	AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [WeakThis]()
	{
		FPlatformProcess::Sleep(1.0f);
		AsyncTask(ENamedThreads::GameThread, [WeakThis]()
		{
			UNorvoMediaEditorSubsystem* Subsystem = WeakThis.Get();
			if (!Subsystem || Subsystem->bIsInPIE || Subsystem->bIsShuttingDown)
			{
				return;
			}
			// The active camera of the play world went with it, and an editor slow to settle makes its own camera
			// active only after this second. An output cannot capture without a camera, and a new camera takes effect
			// at an output's next start: the outputs start with that camera instead of failing now.
			if (FNorvoCameraRef(Subsystem->ActiveCamera.Get()).IsValid())
			{
				Subsystem->RestartOutputs();
			}
			else
			{
				UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("The video outputs start again once a camera is active."));
				Subsystem->bOutputsAwaitCamera = true;
			}
		});
	});
}

void UNorvoMediaEditorSubsystem::OnEnginePreExit()
{
	bIsShuttingDown = true;
	StopOutputs();
}

namespace NorvoMediaEditorSubsystem
{
	FString SignalText(ENorvoMediaIOSignal Signal)
	{
		return StaticEnum<ENorvoMediaIOSignal>()->GetNameStringByValue((int64)Signal);
	}
}

void UNorvoMediaEditorSubsystem::OnMediaPlayingChanged(ENorvoMediaIOSignal Signal, bool bIsPlaying)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Video input %s %s."), *NorvoMediaEditorSubsystem::SignalText(Signal), bIsPlaying ? TEXT("playing") : TEXT("stopped"));
	BundlePlayingChanged.Broadcast(Signal, bIsPlaying);
	BundlePlayingChangedNative.Broadcast(Signal, bIsPlaying);
}

void UNorvoMediaEditorSubsystem::OnMediaCapturingChanged(ENorvoMediaIOSignal Signal, bool bIsCapturing)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Video output %s %s."), *NorvoMediaEditorSubsystem::SignalText(Signal), bIsCapturing ? TEXT("capturing") : TEXT("stopped"));
	BundleCapturingChanged.Broadcast(Signal, bIsCapturing);
	BundleCapturingChangedNative.Broadcast(Signal, bIsCapturing);
}

void UNorvoMediaEditorSubsystem::OnMediaSynchronizedStateChanged(ENorvoMediaCustomTimeStepSynchronizationState State)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Genlock %s."), *StaticEnum<ENorvoMediaCustomTimeStepSynchronizationState>()->GetNameStringByValue((int64)State));
	BundleSynchronizedStateChanged.Broadcast(State);
	BundleSynchronizedStateChangedNative.Broadcast(State);
}

void UNorvoMediaEditorSubsystem::RestartAll()
{
	if (Bundle.IsValid())
	{
		Bundle->RestartAll();
	}
	const FNorvoCameraRef CameraRef(ActiveCamera.Get());
	if (!NorvoMediaEditorSubsystem::IsAllowedInCurrentMode(CameraRef))
	{
		// The bundle stays as the last camera the mode allowed left it: pointing it at this one would build its video.
		return;
	}
	CameraRef->SetRequiresVideoAssetUpdate();
	if (!Bundle.IsValid())
	{
		return;
	}
	Bundle->UpdateCamera(CameraRef, FNorvoCameraRef(KeyCamera.Get()));
	if (UNorvoVPEditorSubsystem* EditorSubsystem = UNorvoVPEditorSubsystem::Get())
	{
		EditorSubsystem->UpdateCameras(ActiveCamera, KeyCamera);
	}
}

void UNorvoMediaEditorSubsystem::RestartCustomTimeStep()
{
	if (Bundle.IsValid())
	{
		Bundle->RestartCustomTimeStep();
	}
}

void UNorvoMediaEditorSubsystem::RestartInput(ENorvoMediaIOSignal Signal)
{
	if (Bundle.IsValid())
	{
		Bundle->RestartInput(Signal);
	}
}

void UNorvoMediaEditorSubsystem::RestartInputs()
{
	if (Bundle.IsValid())
	{
		Bundle->RestartInputs();
	}
}

void UNorvoMediaEditorSubsystem::RestartOutput(ENorvoMediaIOSignal Signal)
{
	if (Bundle.IsValid())
	{
		Bundle->RestartOutput(Signal);
	}
}

void UNorvoMediaEditorSubsystem::RestartOutputs()
{
	if (Bundle.IsValid())
	{
		Bundle->RestartOutputs();
	}
}

void UNorvoMediaEditorSubsystem::StopOutput(ENorvoMediaIOSignal Signal)
{
	if (Bundle.IsValid())
	{
		Bundle->StopOutput(Signal);
	}
}

void UNorvoMediaEditorSubsystem::StopOutputs()
{
	if (Bundle.IsValid())
	{
		Bundle->StopOutputs();
	}
}

void UNorvoMediaEditorSubsystem::SaveAsset(TSoftObjectPtr<UObject> Asset)
{
	UObject* Loaded = Asset.Get();
	if (!Loaded)
	{
		return;
	}
	UPackage* Package = Loaded->GetOutermost();
	if (Package == GetTransientPackage() || !Package->GetName().StartsWith(TEXT("/Game/")))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("%s is not an asset of the project's content: not saved"), *Loaded->GetPathName());
		return;
	}
	UEditorLoadingAndSavingUtils::SavePackages({Package}, false);
}

void UNorvoMediaEditorSubsystem::Recreate()
{
	SetRequiresAssetRecreation(true);
	FNotificationInfo Info(FText::FromString(TEXT("Please restart the engine to apply new settings")));
	Info.ExpireDuration = 5.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
}

UNorvoMediaSaveGame* UNorvoMediaEditorSubsystem::LoadOrCreateSaveGame()
{
	if (UNorvoMediaSaveGame* Loaded = Cast<UNorvoMediaSaveGame>(UGameplayStatics::LoadGameFromSlot(UNorvoMediaSaveGame::SlotName, 0)))
	{
		return Loaded;
	}
	UNorvoMediaSaveGame* Created = Cast<UNorvoMediaSaveGame>(UGameplayStatics::CreateSaveGameObject(UNorvoMediaSaveGame::StaticClass()));
	if (Created)
	{
		UGameplayStatics::SaveGameToSlot(Created, UNorvoMediaSaveGame::SlotName, 0);
	}
	return Created;
}

bool UNorvoMediaEditorSubsystem::GetRequiresAssetRecreation()
{
	const UNorvoMediaSaveGame* SaveGame = LoadOrCreateSaveGame();
	return SaveGame && SaveGame->bRequireAssetRecreation;
}

void UNorvoMediaEditorSubsystem::SetRequiresAssetRecreation(bool bRequire)
{
	if (UNorvoMediaSaveGame* SaveGame = LoadOrCreateSaveGame())
	{
		SaveGame->bRequireAssetRecreation = bRequire;
		UGameplayStatics::SaveGameToSlot(SaveGame, UNorvoMediaSaveGame::SlotName, 0);
	}
}

void UNorvoMediaEditorSubsystem::DestroyAssets()
{
	IAssetRegistry* Registry = IAssetRegistry::Get();
	if (!Registry || FilesLoadedHandle.IsValid())
	{
		return;
	}
	if (!Registry->IsLoadingAssets())
	{
		OnFilesLoaded();
		return;
	}
	FilesLoadedHandle = Registry->OnFilesLoaded().AddUObject(this, &UNorvoMediaEditorSubsystem::OnFilesLoaded);
}

void UNorvoMediaEditorSubsystem::OnFilesLoaded()
{
	if (FilesLoadedHandle.IsValid())
	{
		if (IAssetRegistry* Registry = IAssetRegistry::Get())
		{
			Registry->OnFilesLoaded().Remove(FilesLoadedHandle);
		}
		FilesLoadedHandle.Reset();
	}
	if (DeleteMediaFolder())
	{
		SetRequiresAssetRecreation(false);
	}
	// A camera announced while the deletion waited gets its video now.
	RunMediaForActiveCamera();
}

bool UNorvoMediaEditorSubsystem::DeleteMediaFolder()
{
	const FString Folder = FString(TEXT("/Game/")) + FNorvoMediaIOBase::MediaFolder;
	if (UEditorAssetLibrary::DeleteDirectory(Folder))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Deleted the media assets in %s; they are made again from the current video settings."), *Folder);
		return true;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("The media assets in %s could not be deleted; they are deleted at the next start."), *Folder);
	return false;
}

bool UNorvoMediaEditorSubsystem::GetHasInput(ENorvoMediaIOSignal Signal) const
{
	return Bundle.IsValid() && Bundle->FindInput(Signal) != nullptr;
}

bool UNorvoMediaEditorSubsystem::GetHasOutput(ENorvoMediaIOSignal Signal) const
{
	return Bundle.IsValid() && Bundle->FindOutput(Signal) != nullptr;
}

bool UNorvoMediaEditorSubsystem::HasAnyInput() const
{
	return Bundle.IsValid() && Bundle->GetExpectedInputCount() > 0;
}

bool UNorvoMediaEditorSubsystem::HasAnyOutput() const
{
	return Bundle.IsValid() && Bundle->GetExpectedOutputCount() > 0;
}

FString UNorvoMediaEditorSubsystem::GetInputCardString() const
{
	if (!Bundle.IsValid())
	{
		return TEXT("Invalid");
	}
	const FNorvoMediaInput* Fill = Bundle->FindInput(ENorvoMediaIOSignal::Fill);
	const FNorvoMediaInput* Key = Bundle->FindInput(ENorvoMediaIOSignal::Key);
	if (!Fill)
	{
		return TEXT("No valid input(s)");
	}
	return Key ? FString::Printf(TEXT("%s, %s"), *Fill->GetDescription(), *Key->GetDescription()) : Fill->GetDescription();
}

FString UNorvoMediaEditorSubsystem::GetOutputCardString() const
{
	if (!Bundle.IsValid())
	{
		return TEXT("Invalid");
	}
	const FNorvoMediaOutput* Fill = Bundle->FindOutput(ENorvoMediaIOSignal::Fill);
	const FNorvoMediaOutput* Key = Bundle->FindOutput(ENorvoMediaIOSignal::Key);
	if (!Fill)
	{
		return TEXT("No valid output(s)");
	}
	return Key ? FString::Printf(TEXT("%s, %s"), *Fill->GetDescription(), *Key->GetDescription()) : Fill->GetDescription();
}

FString UNorvoMediaEditorSubsystem::GetInputFormatString(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return TEXT("Invalid");
	}
	const FNorvoMediaInput* Input = Bundle->FindInput(Signal);
	return Input ? Input->GetFormatString() : TEXT("No input");
}

FString UNorvoMediaEditorSubsystem::GetOutputFormatString(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return TEXT("Invalid");
	}
	const FNorvoMediaOutput* Output = Bundle->FindOutput(Signal);
	return Output ? Output->GetFormatString() : TEXT("No output");
}

FFrameRate UNorvoMediaEditorSubsystem::GetInputFrameRate(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return FFrameRate();
	}
	const FNorvoMediaInput* Input = Bundle->FindInput(Signal);
	return (Input ? Input->GetConfiguration() : FMediaIOConfiguration()).MediaMode.FrameRate;
}

FFrameRate UNorvoMediaEditorSubsystem::GetOutputFrameRate(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return FFrameRate();
	}
	const FNorvoMediaOutput* Output = Bundle->FindOutput(Signal);
	return (Output ? Output->GetOutputConfiguration() : FMediaIOOutputConfiguration()).MediaConfiguration.MediaMode.FrameRate;
}

EMediaIOStandardType UNorvoMediaEditorSubsystem::GetInputStandard(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return EMediaIOStandardType::Progressive;
	}
	const FNorvoMediaInput* Input = Bundle->FindInput(Signal);
	return (Input ? Input->GetConfiguration() : FMediaIOConfiguration()).MediaMode.Standard;
}

EMediaIOStandardType UNorvoMediaEditorSubsystem::GetOutputStandard(ENorvoMediaIOSignal Signal) const
{
	if (!Bundle.IsValid())
	{
		return EMediaIOStandardType::Progressive;
	}
	const FNorvoMediaOutput* Output = Bundle->FindOutput(Signal);
	return (Output ? Output->GetOutputConfiguration() : FMediaIOOutputConfiguration()).MediaConfiguration.MediaMode.Standard;
}

UMediaPlayer* UNorvoMediaEditorSubsystem::GetMediaPlayer(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaInput* Input = Bundle.IsValid() ? Bundle->FindInput(Signal) : nullptr;
	return Input ? Input->GetPlayer() : nullptr;
}

UMediaTexture* UNorvoMediaEditorSubsystem::GetMediaTexture(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaInput* Input = Bundle.IsValid() ? Bundle->FindInput(Signal) : nullptr;
	return Input ? Input->GetTexture() : nullptr;
}

UMediaSource* UNorvoMediaEditorSubsystem::GetMediaSource(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaInput* Input = Bundle.IsValid() ? Bundle->FindInput(Signal) : nullptr;
	return Input ? Input->GetSource() : nullptr;
}

UMediaOutput* UNorvoMediaEditorSubsystem::GetMediaOutput(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaOutput* Output = Bundle.IsValid() ? Bundle->FindOutput(Signal) : nullptr;
	return Output ? Output->GetMediaOutput() : nullptr;
}

bool UNorvoMediaEditorSubsystem::IsPlaying(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaInput* Input = Bundle.IsValid() ? Bundle->FindInput(Signal) : nullptr;
	return Input && Input->IsPlaying();
}

bool UNorvoMediaEditorSubsystem::IsCapturing(ENorvoMediaIOSignal Signal) const
{
	const FNorvoMediaOutput* Output = Bundle.IsValid() ? Bundle->FindOutput(Signal) : nullptr;
	return Output && Output->IsCapturing();
}

bool UNorvoMediaEditorSubsystem::IsMediaDeviceValid() const
{
	return Device.IsValid() && Device->IsValid();
}

bool UNorvoMediaEditorSubsystem::IsMediaSystemValid() const
{
	return Bundle.IsValid() && Bundle->IsValid();
}

bool UNorvoMediaEditorSubsystem::IsSynchronized() const
{
	return Bundle.IsValid() && Bundle->GetCustomTimeStep().IsSynchronized();
}

bool UNorvoMediaEditorSubsystem::IsSynchronizing() const
{
	return Bundle.IsValid() && Bundle->GetCustomTimeStep().IsSynchronizing();
}

UGenlockedCustomTimeStep* UNorvoMediaEditorSubsystem::GetCustomTimeStep() const
{
	return Bundle.IsValid() ? Bundle->GetCustomTimeStep().GetTimeStepAsset() : nullptr;
}

bool UNorvoMediaEditorSubsystem::IsActiveCameraAllowed() const
{
	const FNorvoCameraRef CameraRef(ActiveCamera.Get());
	return CameraRef.IsValid() && CameraRef->IsAllowedMode(VPMode);
}

bool UNorvoMediaEditorSubsystem::CheckStageIsValid() const
{
	UNorvoStageManager* StageManager = UNorvoStageManager::Get();
	return StageManager && StageManager->HasValidStage();
}

FFrameRate UNorvoMediaEditorSubsystem::GetFrameRate() const
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return Settings ? Settings->FrameRate : FFrameRate();
}
