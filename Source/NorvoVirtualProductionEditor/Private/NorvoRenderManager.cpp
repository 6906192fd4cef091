/*
 * A single render manager object, created on first use and rooted so garbage collection keeps it.
 * Unless it is the class default or the remote renderer is turned off, its constructor ties
 * ConvertAuthToken to the engine subsystem's settings-changed event and runs it once.
 * OnStartRecord checks the token and the project id and reports any failure both in the log and as
 * an editor notification. OnStopRecord and FailRecording use a negative RecordingId to mean that
 * no recording exists.
 */
#include "NorvoRenderManager.h"

#include "Framework/Notifications/NotificationManager.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "NorvoVPEngineSubsystem.h"
#include "UObject/Package.h"
#include "Widgets/Notifications/SNotificationList.h"

namespace
{
	// Set by the first Get and never cleared in this file.
	UNorvoRenderManager* GRenderManager = nullptr;
}

UNorvoRenderManager::UNorvoRenderManager()
{
	// The class default object neither subscribes nor converts a token.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// Missing settings do not count as turned off: only an explicit false stops the setup.
	if (Settings && !Settings->bUseRemoteRenderer)
	{
		return;
	}
	if (UNorvoVPEngineSubsystem* VPSubsystem = UNorvoVPEngineSubsystem::Get())
	{
		VPSubsystem->OnRenderManagerSettingsChanged().AddUObject(this, &UNorvoRenderManager::ConvertAuthToken);
	}
	ConvertAuthToken();
}

UNorvoRenderManager* UNorvoRenderManager::Get()
{
	if (!GRenderManager)
	{
		GRenderManager = NewObject<UNorvoRenderManager>(GetTransientPackage());
		// Rooting keeps the object alive with nothing else pointing to it.
		GRenderManager->AddToRoot();
	}
	return GRenderManager;
}

void UNorvoRenderManager::ConvertAuthToken()
{
	bTokenValid = false;
	// The token is converted by the authentication subsystem, which this build does not have yet: nothing more.
}

void UNorvoRenderManager::ReportError(const FString& Message)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("%s"), *Message);
	FNotificationInfo Info(FText::FromString(Message));
	// The same message goes to the log and to a notification that stays for five seconds.
	Info.ExpireDuration = 5.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
}

void UNorvoRenderManager::OnStartRecord()
{
	if (!bTokenValid)
	{
		ReportError(TEXT("Invalid QLR token or Render manager address provided in project settings."));
		return;
	}
	// Any negative project id means the id was not found.
	if (ProjectId < 0)
	{
		ReportError(TEXT("Could not start remote render job as Project Id was not found on startup. Has a Project object been created for this UE project?"));
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Creating new recording..."));
}

bool UNorvoRenderManager::CheckSourceControlState(FString& OutMessage)
{
	// No source-control provider is present in this editor.
	OutMessage = TEXT("Source control is not enabled. Unable to use quillon rendering");
	return false;
}

void UNorvoRenderManager::OnStopRecord(UObject* MainSequence)
{
	// FailRecording sets RecordingId to -1, so a stop after a failed start ends here.
	if (RecordingId < 0)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Recording object wasn't created on Start Record so failing to create jobs now on Stop Record"));
		return;
	}
}

bool UNorvoRenderManager::FailRecording(const FString& Reason)
{
	// Always returns false, so a caller can hand back its result directly.
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("%s"), *Reason);
	RecordingId = -1;
	return false;
}
