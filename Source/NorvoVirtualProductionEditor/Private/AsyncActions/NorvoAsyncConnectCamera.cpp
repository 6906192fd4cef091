#include "AsyncActions/NorvoAsyncConnectCamera.h"

#include "Async/Async.h"
#include "NorvoLibraryTexts.h"
#include "INorvoVirtualProductionEditor.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"

#include "NorvoVirtualProductionAPI/CameraManager.h"

UNorvoAsyncConnectCamera* UNorvoAsyncConnectCamera::AsyncConnectCamera(UObject* InWorldContextObject, ENorvoCameraSettingsType InCameraType, FString InIPAddress, FString InPassword, bool bInNoTimecode)
{
	UNorvoAsyncConnectCamera* Action = NewObject<UNorvoAsyncConnectCamera>(GetTransientPackage());
	Action->WorldContextObject = InWorldContextObject;
	Action->CameraType = InCameraType;
	Action->IPAddress = InIPAddress;
	Action->Password = MoveTemp(InPassword);
	Action->bNoTimecode = bInNoTimecode;
	return Action;
}

void UNorvoAsyncConnectCamera::Activate()
{
	Super::Activate();

	TWeakObjectPtr<UNorvoAsyncConnectCamera> WeakThis(this);
	const FString Address = IPAddress;
	norvo::Video::CameraConnectCallback OnConnection = [WeakThis, Address](bool bSuccess, const char* First, const char* Second) -> norvo::Video::CameraPropertyHandler
	{
		const FString FirstText = NorvoLibraryTexts::Widen(First);
		if (!bSuccess)
		{
			AsyncTask(ENamedThreads::GameThread, [WeakThis, FirstText]()
			{
				if (UNorvoAsyncConnectCamera* Action = WeakThis.Get())
				{
					Action->FinishFailed(FirstText);
				}
			});
			return norvo::Video::CameraPropertyHandler();
		}

		// The settings object is made on the library's thread, as the handler must be returned now: no collection may
		// run meanwhile, and the object stays rooted until its game-thread task hands it on.
		FGCScopeGuard GCGuard;
		UNorvoAsyncConnectCamera* Action = WeakThis.Get();
		if (!Action || !Action->WorldContextObject.IsValid())
		{
			// Nobody is left to hold the camera's settings, so nobody could ever disconnect it: do it now, or the
			// address stays taken until the process ends.
			AsyncTask(ENamedThreads::GameThread, [WeakThis, Address]()
			{
				norvo::Video::CameraManager::instance()->disconnectCamera(NorvoLibraryTexts::Narrow(Address).GetData());
				if (UNorvoAsyncConnectCamera* GoneAction = WeakThis.Get())
				{
					GoneAction->SetReadyToDestroy();
				}
			});
			return norvo::Video::CameraPropertyHandler();
		}

		UNorvoCameraSettings* CameraSettings = NewObject<UNorvoCameraSettings>(GetTransientPackage());
		CameraSettings->AddToRoot();
		const UNorvoCameraSettings::FPropertyHandler Handler = CameraSettings->Init(Address, FirstText, NorvoLibraryTexts::Widen(Second));
		AsyncTask(ENamedThreads::GameThread, [WeakThis, CameraSettings]()
		{
			CameraSettings->RemoveFromRoot();
			if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
			{
				Editor->SetCameraSettings(CameraSettings);
			}
			if (UNorvoAsyncConnectCamera* ConnectedAction = WeakThis.Get())
			{
				ConnectedAction->FinishConnected(CameraSettings);
			}
		});
		return [Handler](const char* Key, const char* Value) { Handler(Key, Value); };
	};

	TArray<ANSICHAR> PasswordText = NorvoLibraryTexts::Narrow(Password);
	NorvoLibraryTexts::Wipe(Password);
	norvo::Video::CameraManager::instance()->connectCamera((norvo::Video::CameraType)(int32)CameraType, NorvoLibraryTexts::Narrow(IPAddress).GetData(), PasswordText.GetData(), OnConnection, bNoTimecode);
	NorvoLibraryTexts::Wipe(PasswordText);
}

void UNorvoAsyncConnectCamera::FinishConnected(UNorvoCameraSettings* CameraSettings)
{
	if (WorldContextObject.IsValid())
	{
		Completed.Broadcast(true, CameraSettings, FString());
	}
	SetReadyToDestroy();
}

void UNorvoAsyncConnectCamera::FinishFailed(const FString& Reason)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not connect to camera %s"), *Reason);
	Completed.Broadcast(false, nullptr, Reason);
	SetReadyToDestroy();
}
