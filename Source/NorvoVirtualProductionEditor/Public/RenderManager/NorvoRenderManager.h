#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "RenderManager/NorvoRenderJobData.h"
#include "RenderManager/NorvoTrackingUpload.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvoRenderManager.generated.h"

class AActor;
class UAnimSequenceBase;
class FJsonObject;
class ULevelSequence;
class UMoviePipelineQueue;
class UWorld;
struct FNorvoRenderMetadata;

/** A camera of a stopped take, handed to job creation. */
struct FNorvoRecordedCamera
{
	/** The take's main level sequence. */
	ULevelSequence* MainSequence = nullptr;
	/** The camera actor's display name. */
	FString CameraName;
};

/** The files of the job being created. */
struct FNorvoJobFiles
{
	FString CameraName;
	FString MainSequenceFile;
	TArray<FString> SubFiles;
	TArray<FString> AnimFiles;
};

/**
 * The client of the remote render manager: one per editor process, rooted for the process's lifetime. It has the
 * user's service token converted by the authentication subsystem, learns the project's id, opens a recording on the
 * render manager when a take starts and closes it when the take stops, hands each recorded camera to job creation,
 * and fetches the job list.
 *
 * A failure of the render manager that concerns the running take stops it; the take is saved all the same, and only
 * its remote recording fails. Everything runs on the game thread.
 */
UCLASS(BlueprintType, Transient)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoRenderManager : public UObject
{
	GENERATED_BODY()

public:
	UNorvoRenderManager();
	virtual ~UNorvoRenderManager();

	/** The client, created on the first call and kept for the process. */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (DisplayName = "Get Norvo Render Manager", Keywords = "Norvo Render Manager", ToolTip = "Singleton access."))
	static UNorvoRenderManager* Get();

	/** Lets go of the client when the editor module shuts down; a later Get makes a new one. */
	static void Release();

	/** The render manager's address from the project settings, without one trailing "/"; empty without settings. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FString GetRenderManagerURL();

	/** The colour a tool shows for a status name: red for failed, green for complete, gray for deleted, else yellow. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static FLinearColor NorvoRenderJobStatusToColor(const FString Status);

	/**
	 * A take was stopped and saved: closes its remote recording and queues one job per recorded camera. False when
	 * no job will be made (no recording was opened, no camera was recorded, no sequence was given).
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo", meta = (ToolTip = "On StopRecord"))
	bool OnStopRecord(ULevelSequence* MainAsset);

	/** The actors a take may record; the cameras among them are the ones a starting take renders. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetRecordingActors(TArray<AActor*> InRecordingActors);

	/** Starts converting the configured token for the render-manager address; the answer arrives later. */
	void ConvertAuthToken();

	/** A take starts: opens a recording on the render manager once the token and the project are known. */
	void OnStartRecord();

	/** The map must be current in source control before a take is recorded for remote rendering. */
	bool CheckSourceControlState(FString& OutMessage);

	/** Logs the reason and closes the open recording; always false, which the callers return as their own result. */
	bool FailRecording(const FString& Reason);

	/** Fetches the job list; Callback is called once with the outcome, at once when no request can be made. */
	void RequestRenderJobs(FNorvoRenderJobsCallback Callback);

	/** The world a render is taken from: a play or game world first, else the editor's. */
	UWorld* GetRenderWorld() const;

	/** Reads one job of the job list; false when a field is missing or of the wrong type. */
	static bool ParseRenderJob(const TSharedPtr<FJsonObject>& JobObject, FNorvoRenderJobData& OutJob);

	/** The name of a job status code ("Cp" is "Complete"), ignoring case; "Unknown" for any other code. */
	static FString StatusCodeToName(const FString& Code);

	/** Set while the previous take's jobs are being prepared and submitted. */
	bool IsSubmitting() const { return bSubmitting; }
	bool IsTokenValid() const { return bTokenValid; }
	bool IsConnected() const { return bConnected; }
	int32 GetProjectId() const { return ProjectId; }
	int32 GetRecordingId() const { return RecordingId; }
	const TArray<TWeakObjectPtr<AActor>>& GetRecordedCameras() const { return RecordedCameras; }
	const FString& GetMasterConfigPath() const { return MasterConfigPath; }
	const FString& GetShotConfigPath() const { return ShotConfigPath; }
	const FString& GetQueueManifestPath() const { return QueueManifestPath; }
	const TMap<FString, FNorvoTrackingUpload>& GetTrackingUploads() const { return TrackingUploads; }

	// Job creation: files, metadata, queue manifest and uploads of a recorded camera's job.

	/** Appends the object's file with its role; false (nothing added) for a null object. */
	bool AddMetadataFile(FNorvoRenderMetadata& Metadata, uint8 FileType, UObject* Object) const;
	/** The absolute file of the object's package (".umap" for the map type, else ".uasset"); empty when it has none. */
	static FString GetAssetFilePath(uint8 FileType, UObject* Object);
	/** The plugin's movie-render content folder under the project's plugins folder. */
	static FString GetMovieRenderQueueDir();
	/** Where "metadata.json" is written (absolute). */
	static FString GetRenderMetadataPath();
	/** Writes "metadata.json" with the source-control workspace; true when the file was saved. */
	bool WriteRenderMetadata(const FNorvoRenderMetadata& Metadata) const;
	/** Builds a queue with one job for the camera, saves it as the queue manifest and gives its render command line. */
	bool CreateQueueManifest(FString& OutCommandLine, const FString& CameraName);
	/** The object's path, under /Game when it is under another root. */
	static FSoftObjectPath MakeGameSoftObjectPath(UObject* Object);
	/** Reads the files of a job's tracking upload; a file that cannot be read is sent by name with no data. */
	static FNorvoTrackingUpload BuildTrackingUpload(const FString& MainFile, const TArray<FString>& SubFiles, const TArray<FString>& AnimFiles, const FString& QueueFile, const FString& MetadataFile);
	/** The path relative to the folder that holds the project's folder ("Stage/Content/..." less its first part). */
	static FString MakeProjectRelativePath(const FString& Path);
	/** The take-metadata tags of the sequence as one JSON object, the camera settings as an object of their own. */
	static void FillCameraMetadata(const UObject* Sequence, FJsonObject& OutCameraMetadata);
	/**
	 * The frames of the sequence's playback range at its display rate: from its first tick (one past an exclusive
	 * lower bound) to its end tick (one past an inclusive upper bound), each taken in whole frames, rounded down.
	 * 0 without a movie scene or for an open range.
	 */
	static int32 GetJobFrameCount(const ULevelSequence* Sequence);
	/** Captures the camera's view and uploads it as the job's preview. */
	void UploadPreviewImage(int32 JobId, UObject* WorldContextObject, class ANorvoScreenshotCapture* Capture);

private:
	/** The take's main level sequence, kept from its stop for job creation. */
	UPROPERTY()
	ULevelSequence* LastMainAsset = nullptr;

	/** The queue built for the last job, kept until the next. */
	UPROPERTY(Instanced, Transient)
	UMoviePipelineQueue* RenderQueue = nullptr;

	/** Upload data per camera name, from job creation until the job's reply. */
	TMap<FString, FNorvoTrackingUpload> TrackingUploads;

	/** The id of the current remote recording; -1 when none is open. */
	int32 RecordingId = -1;

	FNorvoJobFiles CurrentJobFiles;

	FString MasterConfigPath;
	FString ShotConfigPath;
	FString QueueManifestPath;

	/** True from a take's stop until the jobs of its cameras have been made (or the first one failed). */
	bool bSubmitting = false;

	UPROPERTY()
	TArray<TWeakObjectPtr<AActor>> RecordingActors;

	/** The cameras of the current take. */
	UPROPERTY()
	TArray<TWeakObjectPtr<AActor>> RecordedCameras;

	int32 ProjectId = -1;
	/** False after any request that got no reply; only the job list looks at it. */
	bool bConnected = true;
	/** The last token conversion succeeded. */
	bool bTokenValid = false;

	/**
	 * Takes are numbered as they start. RecordingTake is the take whose remote recording is being opened or is open
	 * (0 when none is): a recording the render manager opens for any other take, because that take stopped or failed
	 * before the answer came, is closed as soon as its id arrives, so none is left open on the render manager.
	 */
	uint32 LastTake = 0;
	uint32 RecordingTake = 0;

	void OnAuthTokenConverted(bool bSuccess);
	void OnProjectIdResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully);
	void OnCreateRecordingResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully, uint32 Take);
	void OnFetchJobsResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully, FNorvoRenderJobsCallback Callback);
	void OnCreateJobResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully);

	/**
	 * Shows a failure the operator must see: logged once as an error, and a 5 s notification. With bStopRecorder, the
	 * recorder's running take is stopped (and saved) and its remote recording failed.
	 */
	void ReportError(const FString& Message, bool bStopRecorder);

	/** Closes the current recording on the render manager, under the stopped take's name when it has one. */
	void CloseRecording();

	/** One job per recorded camera, in their order; runs on the game thread after the take's stop has returned. */
	void CreateRecordedCameraJobs(const TMap<TWeakObjectPtr<AActor>, FNorvoRecordedCamera>& Cameras);
	bool CreateRemoteJob(FNorvoRecordedCamera Camera);
	/** Points the take's camera cuts at the camera, giving the animations the job also needs. */
	void PointTakeAtCamera(ULevelSequence* Sequence, const FString& CameraName, TArray<UAnimSequenceBase*>& OutAnimations);
};
