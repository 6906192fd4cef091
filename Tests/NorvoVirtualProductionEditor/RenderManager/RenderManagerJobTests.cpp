#include "AssetRegistry/PackageTextFormat.h"
#include "Cameras/NorvoCameraVFX.h"
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HttpModule.h"
#include "INorvoVirtualProductionEditor.h"
#include "LevelSequence.h"
#include "Misc/Base64.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoMultiCameraManager.h"
#include "RenderManager/NorvoRenderMetadata.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "SourceControlHelpers.h"
#include "StandInLocalDepot.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>

using norvo::sim::JobRecord;
using norvo::sim::TrackingUploadRecord;

namespace
{
	// The same workspace name is written into the source control settings, expected back in
	// metadata.json's "workspace" field, and used as the workspace under which depot opens are
	// looked up; all three must agree.
	const TCHAR* const Workspace = TEXT("stage-ws");

	// Object stays an invalid pointer when deserialisation fails, so callers must check IsValid
	// before reading fields.
	TSharedPtr<FJsonObject> ParseJson(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
		FJsonSerializer::Deserialize(Reader, Object);
		return Object;
	}

	// Turns the raw bytes the simulated service stored for an upload into an FString so they can
	// be parsed as JSON.
	FString FromBytes(const std::string& Bytes)
	{
		FString Text;
		FFileHelper::BufferToString(Text, (const uint8*)Bytes.data(), (int32)Bytes.size());
		return Text;
	}

	/** The depot path of a file of the project (relative to the project folder). */
	FString DepotPath(const FString& File)
	{
		FString Relative = FPaths::ConvertRelativePathToFull(File);
		FPaths::MakePathRelativeTo(Relative, *(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir())));
		return Relative;
	}
}

/**
 * A stage whose project works in a local depot, with two Norvo cameras that the recorder records: the first is the
 * active camera, whose view becomes each job's preview.
 */
class RenderManagerJobs : public FRenderManagerTest
{
protected:
	void SetUp() override
	{
		FRenderManagerTest::SetUp();
		// The project must be ready before the settings are written, and the log is dumped if it
		// never becomes ready.
		ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
		const FString Ini = SourceControlHelpers::GetSettingsIni();
		const TCHAR* const Perforce = TEXT("PerforceSourceControl.PerforceSourceControlSettings");
		GConfig->SetString(TEXT("SourceControl.SourceControlSettings"), TEXT("Provider"), TEXT("Perforce"), Ini);
		GConfig->SetString(Perforce, TEXT("Port"), UTF8_TO_TCHAR(Depot.Path().c_str()), Ini);
		GConfig->SetString(Perforce, TEXT("Workspace"), Workspace, Ini);
		GConfig->SetString(Perforce, TEXT("UserName"), TEXT("operator"), Ini);
		ASSERT_TRUE(USourceControlHelpers::IsEnabled());

		UWorld* World = Stage.Engine.GetEditorWorld();
		// The actor labels set here are the camera names the jobs and the queue manifest carry.
		CameraA = World->SpawnActor<ANorvoCameraVFX>();
		CameraA->SetActorLabel(TEXT("Cam A"));
		CameraB = World->SpawnActor<ANorvoCameraVFX>();
		CameraB->SetActorLabel(TEXT("Cam B"));
		// The recording actors are handed to the manager only once the multi-camera manager exists
		// and reports a valid active camera.
		ASSERT_TRUE(Stage.RunUntil([]() { return UNorvoMultiCameraManager::Get() && UNorvoMultiCameraManager::Get()->GetActiveCameraActor().IsValid(); }));
		Manager()->SetRecordingActors({CameraA, CameraB});
	}

	UNorvoRenderManager* Manager() const { return Stage.Manager(); }

	/** Records a take of the two cameras and stops it; true once the stop handed the cameras to job creation. */
	bool RecordTake(const TCHAR* Name = TEXT("Scene_1_0001"))
	{
		// Returns false before any stop when the service never opens a recording, so a failed
		// start is not followed by a trigger.
		INorvoVirtualProductionEditor& Editor = INorvoVirtualProductionEditor::Get();
		Editor.RemoteRenderStartRecord();
		if (!Stage.WaitForRecording())
		{
			return false;
		}
		// The take is kept in the fixture; TriggerRemoteRender returns whether the stop handed the
		// cameras over.
		Take = Stage.MakeTakeSequence(Name);
		return Editor.TriggerRemoteRender(Take);
	}

	bool WaitForSubmission()
	{
		// IsSubmitting stays true from the trigger until the hand-over finishes; this waits up to
		// 30 seconds for it to clear.
		return Stage.RunUntil([this]() { return !Manager()->IsSubmitting(); }, 30.0);
	}

	// Each call reads a fresh snapshot from disk, so opens the manager made after an earlier load
	// are seen; a test that changes a snapshot must Save it for the manager to see the change.
	FStandInLocalDepot LoadDepot() const
	{
		FStandInLocalDepot Loaded(UTF8_TO_TCHAR(Depot.Path().c_str()));
		Loaded.Load();
		return Loaded;
	}

	// The temporary folder serving as the depot, kept for the whole test because its path is the
	// configured port.
	FTestTempDirectory Depot;
	AActor* CameraA = nullptr;
	AActor* CameraB = nullptr;
	ULevelSequence* Take = nullptr;
};

TEST_F(RenderManagerJobs, ATakeOfTwoCamerasBecomesTwoJobsWithTheirFilesAndUploads)
{
	ASSERT_TRUE(RecordTake());
	EXPECT_TRUE(Manager()->IsSubmitting());
	ASSERT_TRUE(WaitForSubmission());
	// Uploads and previews are posted after the job replies arrive, so the test waits for two of
	// each rather than only for submission to end.
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Service.trackingUploads().size() == 2 && Stage.Service.previews().size() == 2; }, 30.0))
		<< ToUtf8(Stage.Log.Dump());
	// No notification means no error was reported along the way.
	EXPECT_TRUE(Stage.Notifications().IsEmpty());

	// Two jobs with their nine fields, in the order the cameras were recorded.
	const std::vector<JobRecord> Jobs = Stage.Service.jobs();
	ASSERT_EQ(Jobs.size(), 2u);
	EXPECT_EQ(Jobs[1].camera, "Cam A");
	EXPECT_EQ(Jobs[0].camera, "Cam B");
	for (const JobRecord& Job : Jobs)
	{
		EXPECT_EQ(Job.project, "Stage");
		EXPECT_EQ(Job.name, "Scene_1_0001");
		EXPECT_EQ(Job.progress, 0);
		// 120 ticks at 60 ticks a second are 2 seconds, and 2 seconds shown at 30 frames a second
		// give 60 frames.
		EXPECT_EQ(Job.frames, 60) << "ticks [0, 120) at 60 a second, shown at 30";
		EXPECT_EQ(Job.timeElapsed, 0.0);
		EXPECT_EQ(Job.timeRemaining, 0.0);
		EXPECT_EQ(Job.recording, 1);
		EXPECT_EQ(Job.unrealVersion, "UE_4.27");
		// Each preview path embeds the id of its own job.
		EXPECT_EQ(Job.preview, "/media/previews/preview_" + std::to_string(Job.id) + ".png");
	}
	// The stop of the take closed its recording on the service.
	EXPECT_TRUE(Stage.Service.recordings()[0].stopped);

	// The take was saved before its files were read; each upload carries them as they are on disk.
	const FString TakeFile = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Cinematics/Takes/Scene_1_0001.uasset"));
	ASSERT_TRUE(FPaths::FileExists(TakeFile));
	TArray<uint8> TakeBytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(TakeBytes, *TakeFile));
	const std::vector<TrackingUploadRecord> Uploads = Stage.Service.trackingUploads();
	for (const TrackingUploadRecord& Upload : Uploads)
	{
		EXPECT_EQ(Upload.main.name, "Content/Cinematics/Takes/Scene_1_0001.uasset");
		// Compared byte for byte with the file on disk, which only matches if the take was saved
		// before it was read.
		EXPECT_EQ(Upload.main.bytes, std::string((const char*)TakeBytes.GetData(), TakeBytes.Num()));
		EXPECT_EQ(Upload.queue.name, "Saved/MovieRenderPipeline/QueueManifest.utxt");
		EXPECT_EQ(Upload.meta.name, "Plugins/NorvoTessaly/Content/MovieRenderQueue/metadata.json");
		EXPECT_TRUE(Upload.sub.empty());
		EXPECT_TRUE(Upload.anim.empty());
		EXPECT_FALSE(Upload.queue.bytes.empty());
		// The meta upload carries the bytes of metadata.json, so it must parse and name the
		// project file.
		const TSharedPtr<FJsonObject> Meta = ParseJson(FromBytes(Upload.meta.bytes));
		ASSERT_TRUE(Meta.IsValid());
		EXPECT_EQ(Meta->GetStringField(TEXT("project")), TEXT("Stage.uproject"));
	}
	for (const norvo::sim::PreviewRecord& Preview : Stage.Service.previews())
	{
		// The first eight bytes must be the PNG signature, so the body is the raw image rather
		// than an encoded or wrapped copy of it.
		EXPECT_EQ(Preview.bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "the preview is the PNG itself";
		EXPECT_EQ(Preview.contentType, "multipart/form-data");
	}

	// "metadata.json": the files in their order, the workspace, the render command line and the project file.
	FString MetadataText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(MetadataText, *UNorvoRenderManager::GetRenderMetadataPath()));
	// A newline followed by a tab only appears when the JSON is written pretty-printed.
	EXPECT_TRUE(MetadataText.Contains(TEXT("\n\t"))) << "pretty: a line a member, indented with tabs";
	const TSharedPtr<FJsonObject> Metadata = ParseJson(MetadataText);
	ASSERT_TRUE(Metadata.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& Files = Metadata->GetArrayField(TEXT("files"));
	// The type codes pair with ExpectedPaths by index; no entry carries type 2.
	const TArray<int32> ExpectedTypes = {0, 1, 3, 4, 5};
	const TArray<FString> ExpectedPaths = {
		FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Maps/Stage.umap")), TakeFile,
		Manager()->GetMasterConfigPath(), Manager()->GetShotConfigPath(), Manager()->GetQueueManifestPath()};
	ASSERT_EQ(Files.Num(), ExpectedTypes.Num());
	for (int32 Index = 0; Index < Files.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject>& Entry = Files[Index]->AsObject();
		// Checks the stored value's JSON type itself, not only the number read from it.
		EXPECT_EQ(Entry->Values.Find(TEXT("type"))->Get()->Type, EJson::Number) << "a number, never a string";
		EXPECT_EQ((int32)Entry->GetNumberField(TEXT("type")), ExpectedTypes[Index]);
		EXPECT_EQ(Entry->GetStringField(TEXT("path")), ExpectedPaths[Index]);
	}
	EXPECT_EQ(Metadata->GetStringField(TEXT("workspace")), Workspace);
	// The command line starts with a space before its first switch.
	EXPECT_EQ(Metadata->GetStringField(TEXT("cmd")), TEXT(" -NoLoadingScreen -NoTextureStreaming"));
	EXPECT_EQ(Metadata->GetStringField(TEXT("project")), TEXT("Stage.uproject"));

	// The queue manifest holds one job, of the last camera, for the take in the editor's map.
	TArray<FPackageTextObject> Manifest;
	FString Error;
	// Parse errors are reported through Error and printed when the assertion fails.
	ASSERT_TRUE(FPackageTextFormat::ParseFile(Manager()->GetQueueManifestPath(), Manifest, Error)) << ToUtf8(Error);
	ASSERT_EQ(Manifest.Num(), 1);
	EXPECT_EQ(Manifest[0].GetClassName(), TEXT("MoviePipelineQueue"));
	// The executor job is searched among the queue object's children rather than taken by
	// position.
	const FPackageTextObject* Job = Manifest[0].Children.FindByPredicate([](const FPackageTextObject& Child) { return Child.GetClassName() == TEXT("NorvoMoviePipelineExecutorJob"); });
	ASSERT_NE(Job, nullptr);
	ASSERT_NE(Job->FindProperty(TEXT("CameraName")), nullptr);
	// Property values are matched as substrings of their text in the manifest.
	EXPECT_TRUE(Job->FindProperty(TEXT("CameraName"))->Contains(TEXT("Cam B")));
	EXPECT_TRUE(Job->FindProperty(TEXT("JobName"))->Contains(TEXT("Quillon_Scene_1_0001")));
	EXPECT_TRUE(Job->FindProperty(TEXT("Sequence"))->Contains(TEXT("/Game/Cinematics/Takes/Scene_1_0001.Scene_1_0001")));
	EXPECT_TRUE(Job->FindProperty(TEXT("Map"))->Contains(TEXT("/Game/Maps/Stage")));
	EXPECT_TRUE(Job->FindProperty(TEXT("Author"))->Contains(TEXT("Norvo")));

	// Every file of the job is added in the local depot, the plugin's configurations in the plugin the project installed
	// among them, and "metadata.json" beside them.
	const FStandInLocalDepot Depot = LoadDepot();
	// metadata.json itself is among the files that must be opened for add.
	for (const FString& File : {TakeFile, ExpectedPaths[0], Manager()->GetMasterConfigPath(), Manager()->GetShotConfigPath(),
			 Manager()->GetQueueManifestPath(), UNorvoRenderManager::GetRenderMetadataPath()})
	{
		EXPECT_EQ(Depot.GetOpened(Workspace, DepotPath(File)), FStandInLocalDepot::EOpened::Add) << ToUtf8(File);
	}
	// The second job's id is the last one logged.
	EXPECT_TRUE(Stage.Log.Contains(TEXT("New Job ID: 2"), NORVO_RM_LOG_CATEGORY));
}

TEST_F(RenderManagerJobs, TheFramesOfATakeNamedWithAControlCharacterAreNamedAsANewTakesWouldBe)
{
	// A take an earlier build saved under its slate as typed, a control character and all.
	ASSERT_TRUE(RecordTake(TEXT("Ctl\x01X_05_10-00-00-00")));
	ASSERT_TRUE(WaitForSubmission());
	FString Manifest;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Manifest, *Manager()->GetQueueManifestPath()));
	// The job names the take as it is (the render loads it by that name); its frames' files carry it as a name can.
	EXPECT_TRUE(Manifest.Contains(TEXT("Ctl_X_05_10-00-00-00_Cam B.{frame_number}"))) << ToUtf8(Manifest);
}

TEST_F(RenderManagerJobs, AManifestInTheDepotIsCheckedOutBeforeItIsWrittenAndAStaleOneFailsTheJob)
{
	// The manifest of an earlier take, submitted: this workspace has its head revision.
	const FString Manifest = Manager()->GetQueueManifestPath();
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("old"), *Manifest));
	{
		FStandInLocalDepot Depot = LoadDepot();
		// Head and have revision are both 3, so the workspace holds the current revision.
		Depot.SetHeadRevision(DepotPath(Manifest), 3);
		Depot.SetHaveRevision(Workspace, DepotPath(Manifest), 3);
		ASSERT_TRUE(Depot.Save());
	}
	// A read-only file stands for a synced file that is not checked out, so writing it only
	// succeeds once the check-out has made it writable.
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Manifest, true);
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission());
	// Both job requests being made means the manifest has already been written.
	ASSERT_TRUE(Stage.Service.waitForRequests("create_job", 2, 10000));
	// The manifest was already in the depot, so it is opened for edit rather than add.
	EXPECT_EQ(LoadDepot().GetOpened(Workspace, DepotPath(Manifest)), FStandInLocalDepot::EOpened::Edit);
	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *Manifest));
	EXPECT_TRUE(Written.Contains(TEXT("NorvoMoviePipelineExecutorJob"))) << "written after the check-out made it writable";
}

// One reply case: Name becomes the test's suffix, Fault is given to the service, Report is the
// expected first notification, and bUploads says whether uploads should follow.
struct FJobReplyCase
{
	const char* Name;
	const char* Fault;
	/** The report shown, or null when nothing is. */
	const TCHAR* Report;
	bool bUploads;
};

class RenderManagerJobReplies : public RenderManagerJobs, public ::testing::WithParamInterface<FJobReplyCase>
{
};

TEST_P(RenderManagerJobReplies, EachReplyOfAJobIsHandledAsItDeserves)
{
	const FJobReplyCase& Case = GetParam();
	// The fault is set before the take so it applies to that take's requests.
	Stage.Fault(Case.Fault);
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission());
	ASSERT_TRUE(Stage.Service.waitForRequests("create_job", 2, 10000));
	if (Case.Report)
	{
		// One notification per job, two in all; only the first is compared.
		ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() == 2; }, 30.0)) << ToUtf8(Stage.Log.Dump());
		EXPECT_EQ(Stage.Notifications()[0], Case.Report);
	}
	if (Case.bUploads)
	{
		// Upload faults do not stop the uploads being made: both jobs still send both requests.
		ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Service.requestCount("upload_tracking") == 2 && Stage.Service.requestCount("upload_preview") == 2; }, 30.0));
	}
	else
	{
		// The jobs' replies were handled: nothing was uploaded for them.
		ASSERT_TRUE(Stage.RunUntil([this, &Case]() { return Stage.Log.Count(Case.Report, NORVO_RM_LOG_CATEGORY) >= 2; }, 30.0));
		Stage.Engine.StepFrames(5);
		EXPECT_EQ(Stage.Service.requestCount("upload_tracking"), 0);
		EXPECT_EQ(Stage.Service.requestCount("upload_preview"), 0);
	}
	// The take itself is none of this: its file stays saved.
	EXPECT_TRUE(FPaths::FileExists(FPaths::ProjectContentDir() / TEXT("Cinematics/Takes/Scene_1_0001.uasset")));
}

// A 202 is treated as a failure, like a 500; each malformed body gives the same invalid-data
// report; upload faults give no report at all.
INSTANTIATE_TEST_SUITE_P(Cases, RenderManagerJobReplies, ::testing::Values(
	FJobReplyCase{"JobFails", "create_job:status=500", TEXT("Failed to create remote render job. Response code: 500"), false},
	FJobReplyCase{"JobAccepted", "create_job:status=202", TEXT("Failed to create remote render job. Response code: 202"), false},
	FJobReplyCase{"JobNotJson", "create_job:body=non_json", TEXT("Manager response did not contain valid data after create"), false},
	FJobReplyCase{"JobWithoutId", "create_job:body=empty_object", TEXT("Manager response did not contain valid data after create"), false},
	FJobReplyCase{"JobNegativeId", "create_job:body=id_negative", TEXT("Manager response did not contain valid data after create"), false},
	FJobReplyCase{"JobTooDeep", "create_job:body=deep", TEXT("Manager response did not contain valid data after create"), false},
	FJobReplyCase{"TrackingFails", "upload_tracking:status=500", nullptr, true},
	FJobReplyCase{"PreviewGarbage", "upload_preview:body=non_json", nullptr, true},
	FJobReplyCase{"TrackingStalls", "upload_tracking:stall,count=1", nullptr, true}),
	[](const ::testing::TestParamInfo<FJobReplyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(RenderManagerJobs, AStalledJobTimesOutIntoAReportAndNoUploads)
{
	// A one-second HTTP timeout makes the stalled job requests end quickly.
	FHttpModule::Get().SetHttpTimeout(1.0f);
	Stage.Fault("create_job:stall");
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission()) << "the jobs are posted without waiting for their replies";
	// Both job requests must have reached the service and be held there.
	ASSERT_TRUE(Stage.Service.waitForStalled(2, 10000));
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() == 2; }));
	EXPECT_EQ(Stage.Notifications()[0], TEXT("Could not connect to render manager while trying to create remote render job. Ensure the correct address has been set in Tessaly plugin settings and restart"));
	// A timed-out request leaves the manager disconnected.
	EXPECT_FALSE(Manager()->IsConnected());
	// The held requests are let go, and still no tracking upload follows.
	Stage.Service.releaseStalled();
	EXPECT_EQ(Stage.Service.requestCount("upload_tracking"), 0);
}

TEST_F(RenderManagerJobs, AReplyForACameraWithoutUploadDataUploadsOnlyThePreview)
{
	// The faulted reply names a job for which no file data was kept, so only its preview can be
	// uploaded.
	Stage.Fault("create_job:body=job_other_camera");
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission());
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Service.requestCount("upload_preview") == 2; }, 30.0));
	// 12 is the id carried by the faulted reply.
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Failed to find existing job file data for job with id 12"), NORVO_RM_LOG_CATEGORY));
	EXPECT_EQ(Stage.Service.requestCount("upload_tracking"), 0);
}

TEST_F(RenderManagerJobs, AFailedJobStopsTheTakesOtherJobsAndClosesNothingTwice)
{
	// "metadata.json" cannot be written (a folder holds its place): the first camera's job fails, the second is never
	// prepared.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*UNorvoRenderManager::GetRenderMetadataPath(), true));
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission());
	// Exactly one error: the second camera's job is never prepared.
	EXPECT_EQ(Stage.Log.Count(TEXT("Failed to write metadata"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error), 1);
	// The failure clears the recording id.
	EXPECT_EQ(Manager()->GetRecordingId(), -1);
	// Closed at the stop, and again as the job failed.
	EXPECT_TRUE(Stage.RunUntil([this]() { return Stage.Service.recordings()[0].stopRequests == 2; }, 30.0));
	Stage.Engine.StepFrames(5);
	// Stepping frames gives any late job request a chance to appear; none does.
	EXPECT_EQ(Stage.Service.requestCount("create_job"), 0);
}

TEST_F(RenderManagerJobs, TheMapMustBeCurrentInTheDepotBeforeATake)
{
	FString Message;
	const FString Map = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Maps/Stage.umap"));
	// A map the depot knows nothing of passes the check.
	EXPECT_TRUE(Manager()->CheckSourceControlState(Message)) << "a map outside the depot";
	FStandInLocalDepot Depot = LoadDepot();
	// Head revision 4 against have revision 3 makes the map stale, so the check fails.
	Depot.SetHeadRevision(DepotPath(Map), 4);
	Depot.SetHaveRevision(Workspace, DepotPath(Map), 3);
	ASSERT_TRUE(Depot.Save());
	EXPECT_FALSE(Manager()->CheckSourceControlState(Message));
	EXPECT_EQ(Message, TEXT("Ensure you have the latest source control revision of the map before recording a take for remote render"));
	// Syncing the have revision to 4 makes the check pass again.
	Depot.SetHaveRevision(Workspace, DepotPath(Map), 4);
	ASSERT_TRUE(Depot.Save());
	EXPECT_TRUE(Manager()->CheckSourceControlState(Message));

	// With the provider set to None, the check fails before any revision is looked at.
	GConfig->SetString(TEXT("SourceControl.SourceControlSettings"), TEXT("Provider"), TEXT("None"), SourceControlHelpers::GetSettingsIni());
	EXPECT_FALSE(Manager()->CheckSourceControlState(Message));
	EXPECT_EQ(Message, TEXT("Source control is not enabled. Unable to use quillon rendering"));
}

TEST_F(RenderManagerJobs, AJobThatFailsWhileTheNextTakeRunsLeavesThatTakesRecordingOpen)
{
	// The first two job requests are held and then answered with status 500.
	Stage.Fault("create_job:stall,status=500,count=2");
	ASSERT_TRUE(RecordTake());
	ASSERT_TRUE(WaitForSubmission());
	ASSERT_TRUE(Stage.Service.waitForStalled(2, 10000));
	// A second take starts while the first take's jobs are still held; its recording becomes id 2.
	INorvoVirtualProductionEditor::Get().RemoteRenderStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	// Releasing the held requests turns them into 500 replies while the second take records.
	Stage.Service.releaseStalled();
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() == 2; }));
	EXPECT_EQ(Stage.Notifications()[0], TEXT("Failed to create remote render job. Response code: 500"));
	Stage.Engine.StepFrames(5);
	// The failing jobs of the first take neither clear the running take's id nor close its
	// recording.
	EXPECT_EQ(Manager()->GetRecordingId(), 2);
	EXPECT_FALSE(Stage.Service.recordings()[1].stopped);
}
