/*
 * Wraps one HTTP call to the render manager. The constructor creates the request and takes the
 * server address and a bearer header from the auth subsystem; chained field setters build the JSON
 * body. Each endpoint method returns at once when remote rendering is off, and otherwise sends its
 * verb and a path under /api/public/v1. Send serializes a non-empty body, and Start builds the URL
 * and refuses an empty address or a header with control characters. A refused or unstarted request
 * is cancelled later on the game thread, so its completion handler still runs as a failure. The
 * upload methods set their own bodies and call Start directly.
 */
#include "RenderManager/NorvoRenderManagerRequest.h"

#include "Async/Async.h"
#include "Dom/JsonObject.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HttpModule.h"
#include "INorvoVirtualProduction.h"
#include "NorvoAuthSubsystem.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoTrackingUpload.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	/** A header value must stay one header line: no control characters may come from a token into it. */
	bool IsFitForHeader(const FString& Value)
	{
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			const TCHAR Character = Value[Index];
			// A token holding CR LF would open a new header line, and tab is refused too;
			// characters above 0x7F pass.
			if (Character < 0x20 || Character == 0x7F)
			{
				return false;
			}
		}
		return true;
	}
}

FNorvoRenderManagerRequest::FNorvoRenderManagerRequest()
	: JsonBody(MakeShared<FJsonObject>())
	, ServerAddress(UNorvoRenderManager::GetRenderManagerURL())
	, HttpRequest(FHttpModule::Get().CreateRequest())
	, BasePath(TEXT("/api/public/v1"))
{
	if (const UNorvoAuthSubsystem* Auth = UNorvoAuthSubsystem::Get())
	{
		// Without the auth subsystem the header stays empty, and an empty header passes the check
		// in Start.
		AuthorizationHeader = TEXT("Bearer ") + Auth->AccessToken;
	}
}

FNorvoRenderManagerRequest& FNorvoRenderManagerRequest::SetStringField(const FString& Key, const FString& Value)
{
	if (JsonBody.IsValid())
	{
		JsonBody->SetStringField(Key, Value);
	}
	// Returning the request lets callers chain fields, as job creation does.
	return *this;
}

FNorvoRenderManagerRequest& FNorvoRenderManagerRequest::SetNumberField(const FString& Key, int32 Value)
{
	if (JsonBody.IsValid())
	{
		// Every int32 is stored exactly as a JSON double.
		JsonBody->SetNumberField(Key, (double)Value);
	}
	return *this;
}

void FNorvoRenderManagerRequest::GetProject(const FString& ProjectName)
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	// One path segment whatever the name holds: a name never reaches another endpoint.
	Send(TEXT("GET"), FString::Printf(TEXT("/project_api/%s/"), *FGenericPlatformHttp::UrlEncode(ProjectName)));
}

void FNorvoRenderManagerRequest::CreateRecording()
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	Send(TEXT("POST"), TEXT("/recordings/"));
}

void FNorvoRenderManagerRequest::StopRecording(int32 RecordingId, const FString& Name)
{
	// With no recording id, nothing is sent and no completion handler runs.
	if (IsRemoteRenderingOff() || RecordingId == -1)
	{
		return;
	}
	SetStringField(TEXT("name"), Name);
	SetStringField(TEXT("plugin_version"), INorvoVirtualProduction::Get().GetApiVersion());
	Send(TEXT("PATCH"), FString::Printf(TEXT("/recordings/%d/stop/"), RecordingId));
}

void FNorvoRenderManagerRequest::GetJobs()
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	Send(TEXT("GET"), TEXT("/jobs.json"));
}

void FNorvoRenderManagerRequest::CreateJob()
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	Send(TEXT("POST"), TEXT("/jobs/"));
}

void FNorvoRenderManagerRequest::UpdateJob(int32 JobId)
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	// The body carries whatever fields were set before this call.
	Send(TEXT("PATCH"), FString::Printf(TEXT("/jobs/%d/"), JobId));
}

namespace
{
	TSharedPtr<FJsonValue> FileJson(const FNorvoTrackingUploadFile& File)
	{
		TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("name"), File.Name);
		Object->SetStringField(TEXT("data"), File.Data);
		return MakeShared<FJsonValueObject>(Object);
	}

	TArray<TSharedPtr<FJsonValue>> FilesJson(const TArray<FNorvoTrackingUploadFile>& Files)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FNorvoTrackingUploadFile& File : Files)
		{
			Values.Add(FileJson(File));
		}
		return Values;
	}
}

void FNorvoRenderManagerRequest::UploadTracking(int32 JobId, const FNorvoTrackingUpload& Upload)
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	// The body is replaced, so fields set earlier are dropped; it is serialized here and sent
	// through Start, bypassing Send.
	JsonBody = MakeShared<FJsonObject>();
	JsonBody->SetField(TEXT("main"), FileJson(Upload.Main));
	JsonBody->SetArrayField(TEXT("sub"), FilesJson(Upload.Sub));
	JsonBody->SetArrayField(TEXT("anim"), FilesJson(Upload.Anim));
	JsonBody->SetField(TEXT("queue"), FileJson(Upload.Queue));
	JsonBody->SetField(TEXT("meta"), FileJson(Upload.Meta));
	// The camera metadata is copied into a new shared object for the body.
	JsonBody->SetObjectField(TEXT("camera_metadata"), MakeShared<FJsonObject>(Upload.CameraMetadata));
	FString Content;
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Content);
	FJsonSerializer::Serialize(JsonBody.ToSharedRef(), Writer);
	HttpRequest->SetContentAsString(Content);
	HttpRequest->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Start(TEXT("POST"), FString::Printf(TEXT("/jobs/%d/upload_tracking/"), JobId));
}

void FNorvoRenderManagerRequest::UploadPreview(const FString& FilePath, int32 JobId)
{
	if (IsRemoteRenderingOff())
	{
		return;
	}
	// The render manager takes the image's bytes as they are under this type, with no multipart framing.
	HttpRequest->SetContentAsStreamedFile(FilePath);
	HttpRequest->SetHeader(TEXT("Content-Type"), TEXT("multipart/form-data"));
	// For example, job 42 goes to /upload_preview_api/42/preview_42.png/.
	Start(TEXT("PATCH"), FString::Printf(TEXT("/upload_preview_api/%d/preview_%d.png/"), JobId, JobId));
}

bool FNorvoRenderManagerRequest::IsRemoteRenderingOff()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// When no settings object is found, remote rendering counts as on.
	return Settings && !Settings->bUseRemoteRenderer;
}

void FNorvoRenderManagerRequest::Send(const FString& Verb, const FString& Path)
{
	// An empty body sends no content, but the JSON content type is still set.
	if (JsonBody.IsValid() && JsonBody->Values.Num() > 0)
	{
		FString Content;
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Content);
		FJsonSerializer::Serialize(JsonBody.ToSharedRef(), Writer);
		HttpRequest->SetContentAsString(Content);
	}
	HttpRequest->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Start(Verb, Path);
}

bool FNorvoRenderManagerRequest::Start(const FString& Verb, const FString& Path)
{
	HttpRequest->SetVerb(Verb);
	// The three parts are joined with nothing between them, so an address ending in a slash gives
	// a double slash before api.
	HttpRequest->SetURL(FString::Printf(TEXT("%s%s%s"), *ServerAddress, *BasePath, *Path));
	HttpRequest->SetHeader(TEXT("Authorization"), AuthorizationHeader);

	// These checks come after the request is fully set up, so cancelling it runs its completion as
	// for any failed request.
	if (ServerAddress.IsEmpty())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Cannot reach the render manager: its address is empty in the Tessaly plugin settings"));
		FailWithoutSending();
		return false;
	}
	if (!IsFitForHeader(AuthorizationHeader))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Did not send a request to the render manager: the access token holds control characters"));
		FailWithoutSending();
		return false;
	}
	// A request that did not start has not ended either (unless the HTTP module ended it already): end it here.
	if (!HttpRequest->ProcessRequest() && HttpRequest->GetStatus() == EHttpRequestStatus::NotStarted)
	{
		FailWithoutSending();
		return false;
	}
	return true;
}

void FNorvoRenderManagerRequest::FailWithoutSending()
{
	// Cancelling a request that never started runs its completion as a failure. Later, so that no handler runs
	// inside the call that made its request.
	AsyncTask(ENamedThreads::GameThread, [Request = HttpRequest]()
	{
		// The captured shared pointer keeps the request alive after the local request object that
		// made it is gone.
		Request->CancelRequest();
	});
}
