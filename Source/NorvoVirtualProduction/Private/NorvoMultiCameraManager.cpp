#include "NorvoMultiCameraManager.h"

#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraBase.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "INorvoVirtualProduction.h"
#include "Kismet/GameplayStatics.h"
#include "NorvoCameraInterface.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoManager.h"
#include "NorvoModuleSingleton.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"

namespace
{
	TNorvoModuleSingleton<UNorvoMultiCameraManager> GMultiCameraManager;

	/** The sort key of a camera: its name without underscores, so NorvoCameraVFX comes before NorvoCameraVFX_1. */
	FString SortKey(const AActor* Camera)
	{
		return Camera->GetName().Replace(TEXT("_"), TEXT(""), ESearchCase::CaseSensitive);
	}
}

UNorvoMultiCameraManager::UNorvoMultiCameraManager()
{
	bIsClassDefault = HasAnyFlags(RF_ClassDefaultObject);
	if (const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>())
	{
		UpdateSwitcherAddress(Settings->SwitcherIpAddress);
		UpdateKeyerAddress(Settings->KeyerIpAddress);
	}
}

UNorvoMultiCameraManager* UNorvoMultiCameraManager::Get()
{
	return GMultiCameraManager.Get();
}

UClass* UNorvoMultiCameraManager::ClassForMode(ENorvoVirtualProductionMode Mode)
{
	switch (Mode)
	{
	case ENorvoVirtualProductionMode::ZVP_VFX:
		return ANorvoCameraVFX::StaticClass();
	case ENorvoVirtualProductionMode::ZVP_AR:
		return ANorvoCameraAR::StaticClass();
	case ENorvoVirtualProductionMode::ZVP_PreKeyer:
		return ANorvoCameraPreKeyerFill::StaticClass();
	case ENorvoVirtualProductionMode::ZVP_PostKeyer:
		return ANorvoCameraPostKeyer::StaticClass();
	case ENorvoVirtualProductionMode::ZVP_Recorder:
		return ANorvoCameraRecord::StaticClass();
	default:
		// The studio and cluster modes place their cameras by hand.
		return nullptr;
	}
}

void UNorvoMultiCameraManager::SetSwitcherIpAddress(const FString& InSwitcherIpAddress)
{
	UpdateSwitcherAddress(InSwitcherIpAddress);
}

void UNorvoMultiCameraManager::SetKeyerIpAddress(const FString& InKeyerIpAddress)
{
	UpdateKeyerAddress(InKeyerIpAddress);
}

void UNorvoMultiCameraManager::UpdateSwitcherAddress(const FString& Text)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bHasSwitcher)
	{
		return;
	}
	FIPv4Address Address;
	if (!UNorvoFunctionLibrary::Parse(Text, Address))
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Invalid Switcher address: %s"), *Text);
		bSwitcherReconnectRequested = false;
		return;
	}
	if (Address != SwitcherAddress)
	{
		SwitcherAddress = Address;
		bSwitcherReconnectRequested = true;
	}
}

void UNorvoMultiCameraManager::UpdateKeyerAddress(const FString& Text)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bHasKeyer)
	{
		return;
	}
	FIPv4Address Address;
	if (!UNorvoFunctionLibrary::Parse(Text, Address))
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Invalid Keyer address: %s"), *Text);
		bKeyerFirstTick = false;
		return;
	}
	if (Address != KeyerAddress)
	{
		KeyerAddress = Address;
		bKeyerFirstTick = true;
	}
}

void UNorvoMultiCameraManager::BroadcastNoCamera()
{
	ActiveCameraValidChange.Broadcast(false);
	OnActiveCameraChangedEvent.Broadcast(TWeakObjectPtr<AActor>(), TWeakObjectPtr<AActor>());
}

void UNorvoMultiCameraManager::ReloadCameras()
{
	const TWeakObjectPtr<UWorld> World = UNorvoManager::GetWorldContext();
	if (!World.IsValid())
	{
		return;
	}
	TArray<AActor*> Tagged;
	UGameplayStatics::GetAllActorsWithTag(World.Get(), TEXT("NorvoCamera"), Tagged);
	Tagged.Sort([](const AActor& A, const AActor& B)
	{
		return SortKey(&A).Compare(SortKey(&B), ESearchCase::IgnoreCase) < 0;
	});

	BroadcastNoCamera();
	Cameras.Reset();
	for (AActor* Actor : Tagged)
	{
		if (Actor->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()))
		{
			Cameras.Add(Actor);
		}
	}

	// The indices follow their cameras into the new list: a camera placed before the active one in name order would
	// otherwise take its index, and a waiting switch would land on whatever camera now holds the old position.
	if (ActiveCameraIndex >= 0)
	{
		ActiveCameraIndex = FindCameraIndexByName(ActiveCameraName);
		if (ActiveCameraIndex < 0)
		{
			ActiveCameraName.Reset();
		}
	}
	if (PendingCameraIndex >= 0)
	{
		PendingCameraIndex = FindCameraIndexByName(PendingCameraName);
		if (PendingCameraIndex < 0)
		{
			// The requested camera is not in this world: the request lapses rather than pick another camera.
			PendingCameraIndex = ActiveCameraIndex;
			PendingCameraName = ActiveCameraName;
		}
	}
}

int32 UNorvoMultiCameraManager::FindCameraIndexByName(const FString& CameraName) const
{
	if (CameraName.IsEmpty())
	{
		return -1;
	}
	for (int32 Index = 0; Index < Cameras.Num(); ++Index)
	{
		const AActor* Camera = Cameras[Index].Get();
		if (Camera && Camera->GetName().Equals(CameraName, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return -1;
}

int32 UNorvoMultiCameraManager::GetIndexForCamera(AActor* Camera)
{
	if (!Camera)
	{
		return -1;
	}
	if (Cameras.Num() == 0 || !Cameras[0].IsValid())
	{
		ReloadCameras();
	}
	// By name: a play-in-editor copy finds the entry of the editor camera it was copied from, and the other way round.
	return FindCameraIndexByName(Camera->GetName());
}

bool UNorvoMultiCameraManager::SetActiveCamera(AActor* Camera, bool Switch, bool OutputEnabled)
{
	if (!Camera)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("No camera provided"));
		return false;
	}
	bOutputEnabled = OutputEnabled;
	const int32 Index = GetIndexForCamera(Camera);
	if (Index < 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Camera %s not found"), *Camera->GetName());
		return false;
	}
	if (PendingCameraIndex != ActiveCameraIndex)
	{
		return false;
	}
	if (Index == ActiveCameraIndex)
	{
		return true;
	}
	if (!GetDefault<UNorvoVirtualProductionSettings>())
	{
		return false;
	}
	PendingCameraIndex = Index;
	PendingCameraName = Cameras[Index]->GetName();
	SwitchFramesLeft = CameraSwitchFrameDelay;
	return true;
}

bool UNorvoMultiCameraManager::SetActiveCameraIndex(int32 Index, bool Switch)
{
	if (Cameras.Num() == 0)
	{
		ReloadCameras();
	}
	if (!Cameras.IsValidIndex(Index))
	{
		return false;
	}
	AActor* Camera = Cameras[Index].Get();
	if (!Camera)
	{
		ReloadCameras();
		Camera = Cameras.IsValidIndex(Index) ? Cameras[Index].Get() : nullptr;
	}
	return Camera ? SetActiveCamera(Camera, Switch, true) : false;
}

bool UNorvoMultiCameraManager::IsActiveCamera(ANorvoCameraBase* Camera)
{
	return IsActiveCameraIndex(GetIndexForCamera(Camera));
}

TArray<AActor*> UNorvoMultiCameraManager::GetCameras() const
{
	TArray<AActor*> Live;
	for (const TWeakObjectPtr<AActor>& Camera : Cameras)
	{
		AActor* Actor = Camera.Get();
		if (Actor && Actor->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()))
		{
			Live.Add(Actor);
		}
	}
	return Live;
}

AActor* UNorvoMultiCameraManager::GetProgramCamera() const
{
	for (const TWeakObjectPtr<AActor>& Camera : Cameras)
	{
		if (ANorvoCameraProgram* Program = Cast<ANorvoCameraProgram>(Camera.Get()))
		{
			return Program;
		}
	}
	return nullptr;
}

TWeakObjectPtr<AActor> UNorvoMultiCameraManager::GetActiveCameraActor() const
{
	return Cameras.IsValidIndex(ActiveCameraIndex) ? Cameras[ActiveCameraIndex] : TWeakObjectPtr<AActor>();
}

void UNorvoMultiCameraManager::EmptyCameras()
{
	Cameras.Empty();
	BroadcastNoCamera();
}

void UNorvoMultiCameraManager::ClearCameras()
{
	PendingCameraIndex = -1;
	ActiveCameraIndex = -1;
	PendingCameraName.Reset();
	ActiveCameraName.Reset();
}

void UNorvoMultiCameraManager::EnteredPIE()
{
	ClearCameras();
	ReloadCameras();
}

void UNorvoMultiCameraManager::LeftPIE()
{
	ClearCameras();
	ReloadCameras();
}

void UNorvoMultiCameraManager::OnLevelLoad()
{
	ActiveCameraIndex = -1;
	ActiveCameraName.Reset();
	ReloadCameras();
}

void UNorvoMultiCameraManager::OnLevelTearDown()
{
	Cameras.Empty();
}

void UNorvoMultiCameraManager::Tick(float DeltaTime)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (bIsClassDefault || !Settings)
	{
		return;
	}
	if (!PlayerController.IsValid())
	{
		const TWeakObjectPtr<UWorld> World = UNorvoManager::GetWorldContext();
		if (World.IsValid())
		{
			PlayerController = UGameplayStatics::GetPlayerController(World.Get(), 0);
		}
	}
	if (Cameras.Num() == 0)
	{
		ReloadCameras();
		if (Cameras.Num() == 0)
		{
			if (!bNoCamerasLogged)
			{
				UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("No cameras found."));
				bNoCamerasLogged = true;
			}
			return;
		}
	}
	if (ActiveCameraIndex != PendingCameraIndex)
	{
		if (SwitchFramesLeft > 0)
		{
			--SwitchFramesLeft;
			return;
		}
		CompletePendingSwitch();
	}
	if (ActiveCameraIndex < 0 && Cameras.Num() > 0)
	{
		SetActiveCameraIndex(0, true);
	}
}

void UNorvoMultiCameraManager::CompletePendingSwitch()
{
	AActor* Camera = Cameras.IsValidIndex(PendingCameraIndex) ? Cameras[PendingCameraIndex].Get() : nullptr;
	if (!Camera)
	{
		// The camera went away while the switch waited: the request lapses and the active camera stays.
		PendingCameraIndex = ActiveCameraIndex;
		PendingCameraName = ActiveCameraName;
		return;
	}
	ActiveCameraIndex = PendingCameraIndex;
	ActiveCameraName = PendingCameraName;

	AActor* KeyCamera = nullptr;
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && Settings->Mode == ENorvoVirtualProductionMode::ZVP_PreKeyer)
	{
		for (const TWeakObjectPtr<AActor>& Entry : Cameras)
		{
			if (ANorvoCameraPreKeyerKey* Key = Cast<ANorvoCameraPreKeyerKey>(Entry.Get()))
			{
				KeyCamera = Key;
			}
		}
	}
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Active camera changed to %s"), *Camera->GetName());
	ActiveCameraValidChange.Broadcast(true);
	OnActiveCameraChangedEvent.Broadcast(Camera, KeyCamera);

	if (APlayerController* Player = PlayerController.Get())
	{
		Player->SetViewTargetWithBlend(Camera, 0.f, VTBlend_Linear, 0.f, false);
	}
}
