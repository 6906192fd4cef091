#include "NorvoMultiCameraManager.h"

#include "INorvoVirtualProduction.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"

namespace
{
	UNorvoMultiCameraManager* GMultiCameraManager = nullptr;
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
	if (!GMultiCameraManager)
	{
		GMultiCameraManager = NewObject<UNorvoMultiCameraManager>(GetTransientPackage());
		GMultiCameraManager->AddToRoot();
	}
	return GMultiCameraManager;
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

bool UNorvoMultiCameraManager::SetActiveCamera(AActor* Camera, bool Switch, bool OutputEnabled)
{
	if (!Camera)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("No camera provided"));
		return false;
	}
	bOutputEnabled = OutputEnabled;
	// The camera list that a request is looked up in arrives with camera switching; until then nothing can be
	// switched to.
	return false;
}

void UNorvoMultiCameraManager::ReloadCameras()
{
	// The camera list arrives with camera switching; until then there is no list to refresh.
}

void UNorvoMultiCameraManager::ClearCameras()
{
	PendingCameraIndex = -1;
	ActiveCameraIndex = -1;
}

void UNorvoMultiCameraManager::EnteredPIE()
{
	PendingCameraIndex = -1;
	ActiveCameraIndex = -1;
}

void UNorvoMultiCameraManager::LeftPIE()
{
	ClearCameras();
}

void UNorvoMultiCameraManager::OnLevelLoad()
{
	ActiveCameraIndex = -1;
}

void UNorvoMultiCameraManager::OnLevelTearDown()
{
	// The camera list arrives with the scene's camera actors; until then there is nothing to drop.
}
