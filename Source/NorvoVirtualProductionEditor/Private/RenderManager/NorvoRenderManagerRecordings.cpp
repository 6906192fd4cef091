#include "Async/Async.h"
#include "GameFramework/Actor.h"
#include "Interfaces/IHttpResponse.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Engine/World.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "SourceControlHelpers.h"
#include "UObject/Package.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderManagerReplies.h"
#include "RenderManager/NorvoRenderManagerRequest.h"
#include "NorvoVirtualProductionEditorModule.h"

namespace
{
	bool IsRecordableCamera(const AActor* Actor)
	{
		return Actor && (Actor->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()) || Actor->IsA(ANorvoCameraCGBase::StaticClass()));
	}
}

void UNorvoRenderManager::OnStartRecord()
{
	// Whatever recording an earlier take had is closed by now; this take has none until the render manager answers.
	RecordingId = -1;
	RecordingTake = 0;
	LastMainAsset = nullptr;
	const uint32 Take = ++LastTake;

	if (!bTokenValid)
	{
		ReportError(TEXT("Invalid QLR token or Render manager address provided in project settings."), true);
		return;
	}
	if (ProjectId == -1)
	{
		ReportError(TEXT("Could not start remote render job as Project Id was not found on startup. Has a Project object been created for this UE project?"), true);
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Creating new recording..."));

	RecordedCameras.Reset();
	for (const TWeakObjectPtr<AActor>& Actor : RecordingActors)
	{
		if (IsRecordableCamera(Actor.Get()))
		{
			RecordedCameras.Add(Actor);
		}
	}

	RecordingTake = Take;
	FNorvoRenderManagerRequest Request;
	Request.BindResponse(this, &UNorvoRenderManager::OnCreateRecordingResponse, Take);
	Request.CreateRecording();
}

void UNorvoRenderManager::OnCreateRecordingResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully, uint32 Take)
{
	// A failure concerns the running take only when the reply is its own; otherwise it is shown and nothing more.
	const bool bForRunningTake = Take == RecordingTake;
	if (!bConnectedSuccessfully || !Response.IsValid())
	{
		ReportError(TEXT("Could not connect to render manager while trying to create remote render recording. Ensure the correct address has been set in Tessaly plugin settings and restart"), bForRunningTake);
		bConnected = false;
		return;
	}
	const int32 Code = Response->GetResponseCode();
	if (Code != 200 && Code != 201)
	{
		ReportError(FString::Printf(TEXT("Failed to create remote render recording. Response code: %d"), Code), bForRunningTake);
		return;
	}
	const TArray<uint8>& Content = Response->GetContent();
	const FNorvoIdReply Reply = ParseNorvoRenderManagerIdReply(Content.GetData(), Content.Num());
	if (Reply.Kind != ENorvoIdReplyKind::Usable)
	{
		ReportError(TEXT("Manager response did not contain valid data after creating a recording. Stopping record"), bForRunningTake);
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Manager responded that Recording was successfully created. Getting recording id..."));
	if (!bForRunningTake)
	{
		// Its take stopped or failed before this answer: nothing will use the recording, so it is closed at once.
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Closing recording %d: its take ended before the render manager answered"), Reply.Id);
		FNorvoRenderManagerRequest Stop;
		Stop.StopRecording(Reply.Id, FString());
		return;
	}
	RecordingId = Reply.Id;
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("New Recording ID: %d"), RecordingId);
}

bool UNorvoRenderManager::OnStopRecord(ULevelSequence* MainAsset)
{
	// The take is over: from here on its recording is closed here or by job creation, never left to a late reply.
	RecordingTake = 0;
	if (RecordingId == -1)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Recording object wasn't created on Start Record so failing to create jobs now on Stop Record"));
		return false;
	}
	// Kept before any failure, so that the recording is closed under this take's name.
	LastMainAsset = MainAsset;
	if (RecordedCameras.Num() == 0)
	{
		return FailRecording(TEXT("Failed to record any cameras"));
	}
	if (!MainAsset)
	{
		return FailRecording(TEXT("Main level sequence asset is nullptr"));
	}
	// Each take's uploads are its own: a late reply of an earlier take's job finds none and sends its preview alone.
	TrackingUploads.Empty();

	{
		FNorvoRenderManagerRequest Request;
		Request.StopRecording(RecordingId, MainAsset->GetName());
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Triggering remote render..."));

	TMap<TWeakObjectPtr<AActor>, FNorvoRecordedCamera> Cameras;
	for (const TWeakObjectPtr<AActor>& Camera : RecordedCameras)
	{
		if (AActor* Actor = Camera.Get())
		{
			FNorvoRecordedCamera Record;
			Record.MainSequence = MainAsset;
			Record.CameraName = UKismetSystemLibrary::GetDisplayName(Actor);
			Cameras.Add(Camera, Record);
		}
	}

	bSubmitting = true;
	// After the recorder's stop has returned: job creation saves packages and must not run inside it.
	TWeakObjectPtr<UNorvoRenderManager> WeakThis(this);
	AsyncTask(ENamedThreads::GameThread, [WeakThis, Cameras]()
	{
		if (UNorvoRenderManager* Manager = WeakThis.Get())
		{
			Manager->CreateRecordedCameraJobs(Cameras);
		}
	});
	return true;
}

void UNorvoRenderManager::CreateRecordedCameraJobs(const TMap<TWeakObjectPtr<AActor>, FNorvoRecordedCamera>& Cameras)
{
	for (const TWeakObjectPtr<AActor>& Camera : RecordedCameras)
	{
		const FNorvoRecordedCamera* Record = Cameras.Find(Camera);
		if (Record && !CreateRemoteJob(*Record))
		{
			break;
		}
	}
	bSubmitting = false;
}

bool UNorvoRenderManager::CheckSourceControlState(FString& OutMessage)
{
	if (!USourceControlHelpers::IsEnabled())
	{
		OutMessage = TEXT("Source control is not enabled. Unable to use quillon rendering");
		return false;
	}
	UWorld* World = GetRenderWorld();
	if (!World)
	{
		OutMessage = TEXT("Could not find world");
		return false;
	}
	FString MapPath;
	if (!FPackageName::TryConvertGameRelativePackagePathToLocalPath(World->GetOutermost()->GetName(), MapPath))
	{
		return false;
	}
	OutMessage = TEXT("Ensure you have the latest source control revision of the map before recording a take for remote render");
	const FSourceControlState State = USourceControlHelpers::QueryFileState(FPaths::ConvertRelativePathToFull(MapPath + FPackageName::GetMapPackageExtension()), false);
	return !State.bIsSourceControlled || (State.bIsValid && State.bIsCurrent);
}
