#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

class FJsonObject;
class UNorvoRenderManager;
struct FNorvoTrackingUpload;

/**
 * One call of the render manager's REST interface, made on the stack and let go once sent: the HTTP module keeps the
 * request alive until its reply has reached the bound handler. The address and the bearer token are taken when the
 * request is made, so a settings change or a new token later never alters a request already built.
 *
 * Order of use: make it, set body fields, BindResponse, then one endpoint operation. Every operation sends nothing
 * while remote rendering is switched off in the project settings. A request that is sent always ends in its
 * handler, also when it cannot leave (no address, a token unfit for a header, HTTP off): then as a failure without a
 * response, on the game thread after the call has returned.
 */
class FNorvoRenderManagerRequest
{
public:
	FNorvoRenderManagerRequest();

	FNorvoRenderManagerRequest& SetStringField(const FString& Key, const FString& Value);
	/** Stored as a JSON number, written without a fraction. */
	FNorvoRenderManagerRequest& SetNumberField(const FString& Key, int32 Value);

	/**
	 * Binds a reply handler of the client, dropped when the client is gone. Vars are handed to the handler after the
	 * HTTP module's three arguments, so a handler knows which call its reply belongs to.
	 */
	template <typename HandlerType, typename... VarTypes>
	FNorvoRenderManagerRequest& BindResponse(UNorvoRenderManager* Object, HandlerType Handler, VarTypes... Vars)
	{
		HttpRequest->OnProcessRequestComplete().BindUObject(Object, Handler, Vars...);
		return *this;
	}

	// Endpoints, relative to the base path.

	/** GET /project_api/<name>/: the project's id. */
	void GetProject(const FString& ProjectName);
	/** POST /recordings/: opens a recording. */
	void CreateRecording();
	/** PATCH /recordings/<id>/stop/ with the take's name and the plugin's version; nothing for the id -1. */
	void StopRecording(int32 RecordingId, const FString& Name);
	/** GET /jobs.json: the job list. */
	void GetJobs();
	/** POST /jobs/: creates a job from the body fields. */
	void CreateJob();
	/** PATCH /jobs/<id>/ with the body fields. */
	void UpdateJob(int32 JobId);
	/** POST /jobs/<id>/upload_tracking/: the job's files and the camera's take metadata, as JSON. */
	void UploadTracking(int32 JobId, const FNorvoTrackingUpload& Upload);
	/** PATCH /upload_preview_api/<id>/preview_<id>.png/: the image file as the raw body, streamed from disk. */
	void UploadPreview(const FString& FilePath, int32 JobId);

private:
	TSharedPtr<FJsonObject> JsonBody;
	FString ServerAddress;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> HttpRequest;
	FString AuthorizationHeader;
	/** Where the endpoints live under the address. */
	FString BasePath;

	/** True when the project settings switch remote rendering off: no endpoint sends anything then. */
	static bool IsRemoteRenderingOff();
	void Send(const FString& Verb, const FString& Path);
	/** Starts a request whose content and type the caller set; false when it cannot leave (no address, bad token). */
	bool Start(const FString& Verb, const FString& Path);
	/** Ends the request in its handler as a failure without a response, on the game thread's next pass. */
	void FailWithoutSending();
};
