/*
 * Fetches the render manager's job list and turns the reply into a success or failure handed to a
 * per-request callback, along with the helpers that read one job object and map its status.
 * RequestRenderJobs fails at once when the client is marked disconnected or remote rendering is
 * switched off. Otherwise the callback travels with the HTTP request, and OnFetchJobsResponse
 * finishes it through Complete or Fail. Connection and HTTP-code failures also show a
 * notification, and a connection failure marks the client disconnected. StatusCodeToName turns the
 * server's short codes into names, and NorvoRenderJobStatusToColor turns names into display
 * colours.
 */
#include "Dom/JsonObject.h"
#include "Interfaces/IHttpResponse.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderManager/NorvoRenderManagerReplies.h"
#include "RenderManager/NorvoRenderManagerRequest.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"

namespace
{
	const TCHAR* const CouldNotContactText = TEXT("Could not contact render manager");
	const TCHAR* const InvalidDataText = TEXT("Manager response did not contain valid data.");

	void Complete(const FNorvoRenderJobsCallback& Callback, bool bSuccess, const TArray<FNorvoRenderJobData>& Jobs, const FString& ErrorMessage)
	{
		// An unbound callback is skipped, so any caller may pass an empty one.
		if (Callback)
		{
			Callback(bSuccess, Jobs, ErrorMessage);
		}
	}

	void Fail(const FNorvoRenderJobsCallback& Callback, const FString& ErrorMessage)
	{
		// A failure always carries an empty job list.
		Complete(Callback, false, TArray<FNorvoRenderJobData>(), ErrorMessage);
	}
}

void UNorvoRenderManager::RequestRenderJobs(FNorvoRenderJobsCallback Callback)
{
	if (!bConnected)
	{
		// No request is sent while disconnected; the callback fires synchronously, from inside
		// this call.
		Fail(Callback, CouldNotContactText);
		return;
	}
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	// A missing settings object does not block the fetch.
	if (Settings && !Settings->bUseRemoteRenderer)
	{
		Fail(Callback, TEXT("Remote rendering is switched off in the Tessaly plugin settings"));
		return;
	}
	// Each request carries its own completion, so overlapping fetches each end in their own.
	FNorvoRenderManagerRequest Request;
	Request.BindResponse(this, &UNorvoRenderManager::OnFetchJobsResponse, MoveTemp(Callback));
	Request.GetJobs();
}

void UNorvoRenderManager::OnFetchJobsResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully, FNorvoRenderJobsCallback Callback)
{
	if (!bConnectedSuccessfully || !Response.IsValid())
	{
		// The callback learns of the failure before the notification is shown.
		Fail(Callback, CouldNotContactText);
		ReportError(TEXT("Could not connect to render manager while fetching render jobs. Ensure the correct address has been set in Tessaly plugin settings and restart"), false);
		// Later fetches now fail at once in RequestRenderJobs, without contacting the server.
		bConnected = false;
		return;
	}
	const int32 Code = Response->GetResponseCode();
	// Only 200 and 201 count as success; 204 or any redirect code fails too.
	if (Code != 200 && Code != 201)
	{
		Fail(Callback, TEXT("Invalid response from render manager"));
		ReportError(FString::Printf(TEXT("Failed to fetch render jobs. Response code: %d"), Code), false);
		return;
	}
	const TArray<uint8>& Content = Response->GetContent();
	const FNorvoJobListReply Reply = ParseNorvoRenderJobListReply(Content.GetData(), Content.Num());
	switch (Reply.Kind)
	{
		case ENorvoJobListReplyKind::NotJson:
			// Only a reply that is not JSON at all also raises a notification; the other bad
			// shapes fail just the callback.
			ReportError(TEXT("Manager response did not contain valid data after fetch jobs. "), false);
			Fail(Callback, InvalidDataText);
			break;
		case ENorvoJobListReplyKind::NotAList:
			Fail(Callback, InvalidDataText);
			break;
		case ENorvoJobListReplyKind::BadJob:
			Fail(Callback, TEXT("Could not parse response from Render Manager"));
			break;
		case ENorvoJobListReplyKind::Usable:
			Complete(Callback, true, Reply.Jobs, FString());
			break;
	}
}

bool UNorvoRenderManager::ParseRenderJob(const TSharedPtr<FJsonObject>& JobObject, FNorvoRenderJobData& OutJob)
{
	// A null object fails without touching OutJob.
	if (!JobObject.IsValid())
	{
		return false;
	}
	// The fields in the list's order; the first one missing or of another type ends the reading.
	double TimeElapsed = 0.0;
	double TimeRemaining = 0.0;
	FString StatusCode;
	const FJsonObject& Job = *JobObject;
	const bool bComplete = Job.TryGetNumberField(TEXT("id"), OutJob.Id)
		&& Job.TryGetStringField(TEXT("name"), OutJob.Name)
		&& Job.TryGetStringField(TEXT("project"), OutJob.Project)
		&& Job.TryGetStringField(TEXT("camera"), OutJob.Camera)
		&& Job.TryGetNumberField(TEXT("progress"), OutJob.Progress)
		&& Job.TryGetNumberField(TEXT("frames"), OutJob.Frames)
		&& Job.TryGetNumberField(TEXT("time_elapsed"), TimeElapsed)
		&& Job.TryGetNumberField(TEXT("time_remaining"), TimeRemaining)
		&& Job.TryGetStringField(TEXT("recv_date"), OutJob.ReceiveDate)
		&& Job.TryGetStringField(TEXT("status"), StatusCode)
		&& Job.TryGetNumberField(TEXT("user"), OutJob.User)
		&& Job.TryGetStringField(TEXT("preview"), OutJob.PreviewImageUri)
		&& Job.TryGetStringField(TEXT("renderer_ip"), OutJob.RendererIp)
		&& Job.TryGetStringField(TEXT("renderer_name"), OutJob.RendererName);
	// Set even when reading stopped early: a missing time stays 0, and the OutJob fields after the
	// missing one keep their earlier values.
	OutJob.TimeElapsed = (float)TimeElapsed;
	OutJob.TimeRemaining = (float)TimeRemaining;
	// An absent status leaves StatusCode empty, which maps to "Unknown".
	OutJob.Status = StatusCodeToName(StatusCode);
	return bComplete;
}

FString UNorvoRenderManager::StatusCodeToName(const FString& Code)
{
	static const TCHAR* const Names[][2] = {
		{TEXT("A"), TEXT("Assigned")},
		{TEXT("Cl"), TEXT("Cancelled")},
		{TEXT("Cp"), TEXT("Complete")},
		{TEXT("Dl"), TEXT("Delivering")},
		{TEXT("Dd"), TEXT("Delivered")},
		{TEXT("F"), TEXT("Failed")},
		{TEXT("Pr"), TEXT("Preparing")},
		{TEXT("Pb"), TEXT("Publishing")},
		{TEXT("Q"), TEXT("Queued")},
		{TEXT("R"), TEXT("Rendering")},
		{TEXT("Sb"), TEXT("Submitting")},
	};
	for (const auto& Entry : Names)
	{
		// Matching ignores case, so "cp" and "CP" both give "Complete", while "C" alone matches
		// nothing and gives "Unknown".
		if (Code.Equals(Entry[0], ESearchCase::IgnoreCase))
		{
			return Entry[1];
		}
	}
	return TEXT("Unknown");
}

FLinearColor UNorvoRenderManager::NorvoRenderJobStatusToColor(const FString Status)
{
	// Failed is red, Complete is green and Deleted is gray; every other name, "Unknown" included,
	// is yellow.
	if (Status.Equals(TEXT("Failed"), ESearchCase::IgnoreCase))
	{
		return FLinearColor::Red;
	}
	if (Status.Equals(TEXT("Complete"), ESearchCase::IgnoreCase))
	{
		return FLinearColor::Green;
	}
	if (Status.Equals(TEXT("Deleted"), ESearchCase::IgnoreCase))
	{
		return FLinearColor::Gray;
	}
	return FLinearColor::Yellow;
}
