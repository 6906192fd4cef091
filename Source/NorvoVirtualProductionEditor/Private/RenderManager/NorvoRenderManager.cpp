/*
 * Client of the remote render manager, kept as one rooted object in a file-level pointer that Get
 * creates on demand and Release unroots. When remote rendering is on at construction, it converts
 * the authentication token through the auth subsystem; on success it requests the project id and
 * stores it from the reply. ReportError shows a message in the log and as a notification, and can
 * also end the current take. CloseRecording tells the manager to stop the open recording and
 * clears the local recording state. bConnected falls to false after a failed connection, and
 * bTokenValid follows the last conversion.
 */
#include "RenderManager/NorvoRenderManager.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Framework/Notifications/NotificationManager.h"
#include "INorvoVirtualProductionEditor.h"
#include "Interfaces/IHttpResponse.h"
#include "LevelSequence.h"
#include "Misc/App.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "NorvoAuthSubsystem.h"
#include "NorvoRecorder.h"
#include "RenderManager/NorvoRenderManagerReplies.h"
#include "RenderManager/NorvoRenderManagerRequest.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "NorvoVPEngineSubsystem.h"
#include "UObject/Package.h"
#include "Widgets/Notifications/SNotificationList.h"

namespace
{
	UNorvoRenderManager* GRenderManager = nullptr;
}

UNorvoRenderManager::UNorvoRenderManager()
{
	// The paths are set on every object, the class default included, before the early returns
	// below.
	MasterConfigPath = FPaths::ConvertRelativePathToFull(GetMovieRenderQueueDir() / TEXT("NorvoMoviePipelineMasterConfig.uasset"));
	ShotConfigPath = FPaths::ConvertRelativePathToFull(GetMovieRenderQueueDir() / TEXT("NorvoMoviePipelineShotConfig.uasset"));
	QueueManifestPath = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("MovieRenderPipeline/QueueManifest")) + FPackageName::GetTextAssetPackageExtension();

	// The class default object binds and converts nothing.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	// Switching remote rendering on takes an editor restart: with it off now, nothing is bound for this run.
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// A missing settings object does not stop the binding; only remote rendering explicitly
	// switched off does.
	if (Settings && !Settings->bUseRemoteRenderer)
	{
		return;
	}
	if (UNorvoAuthSubsystem* Auth = UNorvoAuthSubsystem::Get())
	{
		// Each conversion result arrives in OnAuthTokenConverted.
		Auth->OnConvertTokenEvent().AddUObject(this, &UNorvoRenderManager::OnAuthTokenConverted);
	}
	if (UNorvoVPEngineSubsystem* VPSubsystem = UNorvoVPEngineSubsystem::Get())
	{
		// A change to the render-manager settings starts a new conversion.
		VPSubsystem->OnRenderManagerSettingsChanged().AddUObject(this, &UNorvoRenderManager::ConvertAuthToken);
	}
	ConvertAuthToken();
}

UNorvoRenderManager::~UNorvoRenderManager()
{
	// The global is cleared only while it still points here, so destroying any other instance
	// leaves the singleton in place.
	if (GRenderManager == this)
	{
		GRenderManager = nullptr;
	}
}

UNorvoRenderManager* UNorvoRenderManager::Get()
{
	if (!GRenderManager)
	{
		GRenderManager = NewObject<UNorvoRenderManager>(GetTransientPackage());
		// Rooting keeps the garbage collector from destroying the singleton, since only a raw
		// pointer refers to it.
		GRenderManager->AddToRoot();
	}
	return GRenderManager;
}

void UNorvoRenderManager::Release()
{
	// Once the object system is torn down, the object is not unrooted and the pointer is kept.
	if (GRenderManager && UObjectInitialized())
	{
		GRenderManager->RemoveFromRoot();
		GRenderManager = nullptr;
	}
}

FString UNorvoRenderManager::GetRenderManagerURL()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		return FString();
	}
	FString Address = Settings->ManagerAddress;
	// Only one trailing slash is removed: "server:80/" becomes "server:80", and "server:80//"
	// becomes "server:80/".
	if (Address.EndsWith(TEXT("/")))
	{
		Address.LeftChopInline(1);
	}
	return Address;
}

void UNorvoRenderManager::ConvertAuthToken()
{
	// The token counts as invalid from here until OnAuthTokenConverted reports success, including
	// when no conversion is started.
	bTokenValid = false;
	UNorvoAuthSubsystem* Auth = UNorvoAuthSubsystem::Get();
	if (!Auth)
	{
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Attempting to convert QLR authentication token..."));
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (Settings && !Settings->AuthenticationToken.IsEmpty())
	{
		// Every conversion ends in OnConvertTokenEvent, an empty address included (it fails at once).
		Auth->ConvertAccessToken(GetRenderManagerURL(), Settings->AuthenticationToken);
		return;
	}
	// Reached with an empty token or with no settings; bTokenValid stays false and no request is
	// made.
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Empty QLR authentication token"));
}

void UNorvoRenderManager::OnAuthTokenConverted(bool bSuccess)
{
	bTokenValid = bSuccess;
	if (!bSuccess)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Failed to convert QLR authentication token."));
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Sucessfully converted QLR authentication token. Attempting to get project id..."));
	FNorvoRenderManagerRequest Request;
	Request.BindResponse(this, &UNorvoRenderManager::OnProjectIdResponse);
	// The project is looked up by the running project's name, and the reply lands in
	// OnProjectIdResponse.
	Request.GetProject(FApp::GetProjectName());
}

void UNorvoRenderManager::OnProjectIdResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)
{
	if (!bConnectedSuccessfully || !Response.IsValid())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not connect to render manager while getting project id. Ensure the correct address has been set in Tessaly plugin settings and restart"));
		// A failed connection marks the client disconnected, which makes RequestRenderJobs fail at
		// once.
		bConnected = false;
		return;
	}
	const int32 Code = Response->GetResponseCode();
	if (Code != 200 && Code != 201)
	{
		// Nothing of a take depends on it: shown, but no recording is failed for it.
		ReportError(FString::Printf(TEXT("Failed to get project id. Response code: %d"), Code), false);
		return;
	}
	const TArray<uint8>& Content = Response->GetContent();
	const FNorvoIdReply Reply = ParseNorvoRenderManagerIdReply(Content.GetData(), Content.Num());
	// A reply that parses but is not Usable leaves ProjectId as it was.
	if (Reply.Kind != ENorvoIdReplyKind::Usable)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Manager response did not contain valid data after project request"));
		return;
	}
	ProjectId = Reply.Id;
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Successfully got project id."));
}

void UNorvoRenderManager::SetRecordingActors(TArray<AActor*> InRecordingActors)
{
	// Replaces rather than appends: the list holds only the actors of the latest call.
	RecordingActors.Reset();
	for (AActor* Actor : InRecordingActors)
	{
		RecordingActors.Add(Actor);
	}
}

UWorld* UNorvoRenderManager::GetRenderWorld() const
{
	// The editor module's world look-up: a play-in-editor world first, then a game world, then the editor's.
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		return Editor->GetWorld();
	}
	// Null when the editor interface is not loaded.
	return nullptr;
}

void UNorvoRenderManager::ReportError(const FString& Message, bool bStopRecorder)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("%s"), *Message);
	FNotificationInfo Info(FText::FromString(Message));
	Info.ExpireDuration = 5.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
	// With bStopRecorder false, only the log entry and the notification happen.
	if (!bStopRecorder)
	{
		return;
	}
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	if (Recorder && Recorder->IsTakeRecording())
	{
		// The take is stopped and saved; the recorder's stop then fails its remote recording, which closes it.
		Recorder->StopRecordActor(true);
	}
	else if (RecordingTake != 0)
	{
		// With no take recording, a non-zero RecordingTake still marks an open recording, which is
		// closed directly.
		CloseRecording();
	}
}

bool UNorvoRenderManager::FailRecording(const FString& Reason)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("%s"), *Reason);
	// Always returns false, so callers can return its result as the failure of their own step.
	CloseRecording();
	return false;
}

void UNorvoRenderManager::CloseRecording()
{
	// The take of this recording is over: a recording the render manager still opens for it is closed on arrival.
	RecordingTake = 0;
	FNorvoRenderManagerRequest Request;
	// The stop request uses the id still held; RecordingId is reset to -1 only after the request
	// is made.
	Request.StopRecording(RecordingId, LastMainAsset ? LastMainAsset->GetName() : FString());
	RecordingId = -1;
}
