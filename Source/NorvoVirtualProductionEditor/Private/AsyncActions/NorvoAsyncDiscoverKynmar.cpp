#include "AsyncActions/NorvoAsyncDiscoverKynmar.h"

#include "Async/Async.h"
#include "NorvoLibraryTexts.h"
#include "INorvoVirtualProduction.h"
#include "NorvoKynmar.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "UObject/Package.h"

#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"

namespace
{
	/** Room for a device's address as the library writes it. */
	constexpr size_t KynmarAddressCapacity = 256;
}

UNorvoAsyncDiscoverKynmar* UNorvoAsyncDiscoverKynmar::AsyncDiscoverKynmars(UObject* WorldContextObject)
{
	UNorvoAsyncDiscoverKynmar* Action = NewObject<UNorvoAsyncDiscoverKynmar>(GetTransientPackage());
	Action->WorldContextObject = WorldContextObject;
	Action->RegisterWithGameInstance(WorldContextObject);
	if (UNorvoVPEditorSubsystem* Subsystem = UNorvoVPEditorSubsystem::Get())
	{
		Subsystem->RegisterBlueprintAsyncAction(Action);
	}
	return Action;
}

void UNorvoAsyncDiscoverKynmar::Activate()
{
	Super::Activate();

	bDiscovering = true;
	TWeakObjectPtr<UNorvoAsyncDiscoverKynmar> WeakThis(this);
	norvo::NorvoHardware::NorvoKynmarManager::instance()->discover([WeakThis](bool bSuccess, const char* Message)
	{
		const FString MessageText = NorvoLibraryTexts::Widen(Message);
		AsyncTask(ENamedThreads::GameThread, [WeakThis, bSuccess, MessageText]()
		{
			if (UNorvoAsyncDiscoverKynmar* Action = WeakThis.Get())
			{
				Action->FinishDiscovery(bSuccess, MessageText);
			}
		});
	});
}

void UNorvoAsyncDiscoverKynmar::FinishDiscovery(bool bSuccess, const FString& Message)
{
	bDiscovering = false;
	if (bReadyToDestroy || !WorldContextObject.IsValid())
	{
		SetReadyToDestroy();
		return;
	}
	INorvoVirtualProduction& Runtime = INorvoVirtualProduction::Get();
	Runtime.SetDiscoveredKynmars(bSuccess ? CollectDiscoveredKynmars() : TArray<UNorvoKynmar*>());
	// Setting the list broadcasts to its listeners, which may have taken the caller away.
	if (WorldContextObject.IsValid())
	{
		Completed.Broadcast(bSuccess, bSuccess ? FString() : Message);
	}
	SetReadyToDestroy();
}

TArray<UNorvoKynmar*> UNorvoAsyncDiscoverKynmar::CollectDiscoveredKynmars() const
{
	INorvoVirtualProduction& Runtime = INorvoVirtualProduction::Get();
	norvo::NorvoHardware::NorvoKynmarManager* Manager = norvo::NorvoHardware::NorvoKynmarManager::instance();
	TArray<UNorvoKynmar*> Discovered;
	// The count is read at every step: the list may change while it is walked.
	for (int32 Index = 0; Index < Manager->getKynmarCount(); ++Index)
	{
		norvo::NorvoHardware::NorvoKynmar* Device = Manager->getKynmarAtIndex(Index);
		if (!Device)
		{
			continue;
		}
		norvo::NorvoString Address(KynmarAddressCapacity);
		Device->getIpAddress(Address);
		const FString IpAddress = NorvoLibraryTexts::Widen(Address.c_str());
		if (Runtime.IsKynmarAdded(IpAddress))
		{
			continue;
		}
		UNorvoKynmar* Kynmar = NewObject<UNorvoKynmar>(GetTransientPackage());
		Kynmar->Initialise(Device, true);
		Kynmar->LastIpAddress = IpAddress;
		Discovered.Add(Kynmar);
	}
	return Discovered;
}

void UNorvoAsyncDiscoverKynmar::SetReadyToDestroy()
{
	bReadyToDestroy = true;
	if (UNorvoVPEditorSubsystem* Subsystem = UNorvoVPEditorSubsystem::Get())
	{
		Subsystem->UnregisterBlueprintAsyncAction(this);
	}
	Super::SetReadyToDestroy();
}

void UNorvoAsyncDiscoverKynmar::CancelOnEngineExit()
{
	if (bDiscovering)
	{
		norvo::NorvoHardware::NorvoKynmarManager::instance()->stopDiscovery = true;
		bDiscovering = false;
	}
	SetReadyToDestroy();
}
