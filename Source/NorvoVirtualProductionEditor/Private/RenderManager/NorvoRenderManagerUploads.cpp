/*
 * Turns a take's files into tracking upload data, reads a sequence's take metadata into JSON and
 * handles the reply to a job creation. BuildTrackingUpload reads each file into a project-relative
 * name and Base64 content. OnCreateJobResponse waits for a usable reply from a created job, then
 * sends a preview capture and afterwards the upload stored in TrackingUploads under the reply's
 * camera, each as its own request.
 */
#include "Dom/JsonObject.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoRemoteInput.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderManagerReplies.h"
#include "RenderManager/NorvoRenderManagerRequest.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	/** The tag of the take's camera settings, a JSON object in its text form. */
	const TCHAR* const CameraSettingsTag = TEXT("TakeMetaData_NorvoCameraSettings");

	// A file that cannot be read still gives an entry with its name, and its Data is left unset,
	// so the upload names every file it was given.
	FNorvoTrackingUploadFile ReadUploadFile(const FString& Path)
	{
		FNorvoTrackingUploadFile File;
		File.Name = UNorvoRenderManager::MakeProjectRelativePath(Path);
		TArray<uint8> Bytes;
		if (FFileHelper::LoadFileToArray(Bytes, *Path))
		{
			File.Data = FBase64::Encode(Bytes);
		}
		return File;
	}
}

FString UNorvoRenderManager::MakeProjectRelativePath(const FString& Path)
{
	const FString ProjectDir = FPaths::GetPath(FPaths::GetProjectFilePath());
	FString Relative = Path;
	// The project folder is taken as a file, so the path comes out relative to its parent, starting with its name.
	FPaths::MakePathRelativeTo(Relative, *ProjectDir);
	// Example: with the project file in C:/Proj, C:/Proj/Saved/a.json first becomes
	// Proj/Saved/a.json, and the chop leaves Saved/a.json; a result with no slash stays as it is.
	int32 Slash = INDEX_NONE;
	if (Relative.FindChar(TEXT('/'), Slash))
	{
		Relative.RightChopInline(Slash + 1);
	}
	return Relative;
}

FNorvoTrackingUpload UNorvoRenderManager::BuildTrackingUpload(const FString& MainFile, const TArray<FString>& SubFiles, const TArray<FString>& AnimFiles, const FString& QueueFile, const FString& MetadataFile)
{
	FNorvoTrackingUpload Upload;
	Upload.Main = ReadUploadFile(MainFile);
	for (const FString& File : SubFiles)
	{
		Upload.Sub.Add(ReadUploadFile(File));
	}
	for (const FString& File : AnimFiles)
	{
		Upload.Anim.Add(ReadUploadFile(File));
	}
	Upload.Queue = ReadUploadFile(QueueFile);
	Upload.Meta = ReadUploadFile(MetadataFile);
	return Upload;
}

// Every tag becomes a field keyed by its name with each "TakeMetaData_" removed, ignoring case, so
// TakeMetaData_Slate lands as Slate. A later tag with the same key replaces an earlier one, and a
// null sequence leaves the object untouched.
void UNorvoRenderManager::FillCameraMetadata(const UObject* Sequence, FJsonObject& OutCameraMetadata)
{
	if (!Sequence)
	{
		return;
	}
	TArray<UObject::FAssetRegistryTag> Tags;
	Sequence->GetAssetRegistryTags(Tags);
	for (const UObject::FAssetRegistryTag& Tag : Tags)
	{
		const FString Name = Tag.Name.ToString();
		const FString Key = Name.Replace(TEXT("TakeMetaData_"), TEXT(""), ESearchCase::IgnoreCase);
		if (Name.Equals(CameraSettingsTag, ESearchCase::IgnoreCase))
		{
			TSharedPtr<FJsonObject> Settings;
			const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Tag.Value);
			// The depth check runs first, and Deserialize runs only when it passes. Text that
			// fails either test still leaves the key in place as a JSON null, so the field is
			// always present.
			if (NorvoRemoteInput::IsJsonWithinDepth(Tag.Value) && FJsonSerializer::Deserialize(Reader, Settings) && Settings.IsValid())
			{
				OutCameraMetadata.SetObjectField(Key, Settings);
			}
			else
			{
				OutCameraMetadata.SetField(Key, MakeShared<FJsonValueNull>());
			}
			continue;
		}
		OutCameraMetadata.SetStringField(Key, Tag.Value);
	}
}

void UNorvoRenderManager::OnCreateJobResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)
{
	// The job's take has stopped; a take running now is another one, whose recording a failure here must not end.
	if (!bConnectedSuccessfully || !Response.IsValid())
	{
		ReportError(TEXT("Could not connect to render manager while trying to create remote render job. Ensure the correct address has been set in Tessaly plugin settings and restart"), false);
		// Only a failed connection clears bConnected; an error code from a reachable server leaves
		// it as it was.
		bConnected = false;
		return;
	}
	const int32 Code = Response->GetResponseCode();
	if (Code != 200 && Code != 201)
	{
		ReportError(FString::Printf(TEXT("Failed to create remote render job. Response code: %d"), Code), false);
		return;
	}
	const TArray<uint8>& Content = Response->GetContent();
	const FNorvoJobReply Reply = ParseNorvoRenderManagerJobReply(Content.GetData(), Content.Num());
	// A reply without the job's id or camera gives nothing to upload to: the same as no data.
	if (Reply.Kind != ENorvoIdReplyKind::Usable)
	{
		ReportError(TEXT("Manager response did not contain valid data after create"), false);
		return;
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Manager responded that Job was successfully created. Getting JobID..."));
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("New Job ID: %d"), Reply.Id);
	// The preview is sent before the tracking data, and its capture gets no world context or
	// capture actor here.
	UploadPreviewImage(Reply.Id, nullptr, nullptr);

	// If no upload is stored under the reply's camera, the job gets no tracking data, and only a
	// log line reports it.
	if (const FNorvoTrackingUpload* Upload = TrackingUploads.Find(Reply.Camera))
	{
		FNorvoRenderManagerRequest Tracking;
		Tracking.UploadTracking(Reply.Id, *Upload);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Failed to find existing job file data for job with id %d"), Reply.Id);
	}
}

void UNorvoRenderManager::UploadPreviewImage(int32 JobId, UObject* WorldContextObject, ANorvoScreenshotCapture* Capture)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Creating image preview from camera"));
	// A failed capture sends nothing. After a successful capture, the file preview.png in the
	// screenshot folder is sent as the job's preview.
	if (!UNorvoFunctionLibrary::CaptureScreenshot(WorldContextObject, Capture))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Failed to create image preview"));
		return;
	}
	const FString FilePath = FPaths::ScreenShotDir() / TEXT("preview.png");
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Uploading preview image of job"));
	FNorvoRenderManagerRequest Request;
	Request.UploadPreview(FilePath, JobId);
}
