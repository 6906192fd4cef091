/*
 * Covers a recording's life on the render manager: it is opened when a take starts, closed when
 * the take stops, and its cameras are handed to job creation. Failures along the way are checked
 * too: bad replies, timeouts, answers that arrive late, stops without cameras or a sequence,
 * explicit failure and a refused token. The fixture registers two cameras mixed with a prop and a
 * null entry, so the camera filtering is exercised in every test. Recording looks up the service's
 * record by id, and WaitForStop polls until that record has seen the wanted number of stop
 * requests.
 */
#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "HttpModule.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "Misc/Paths.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoVirtualProductionSettings.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include <gtest/gtest.h>

using norvo::sim::RecordingRecord;

namespace
{
	// Logged as an error by every stop that finds no recording id; the tests count it to check one
	// log per stop.
	const TCHAR* const NoRecordingText = TEXT("Recording object wasn't created on Start Record so failing to create jobs now on Stop Record");
}

class RenderManagerRecordings : public FRenderManagerTest
{
protected:
	void SetUp() override
	{
		FRenderManagerTest::SetUp();
		ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
		CameraA = Stage.SpawnCamera(TEXT("Cam A"));
		CameraB = Stage.SpawnCamera(TEXT("Cam B"));
		// The prop and the null entry must be dropped, and only the cameras kept in their order.
		Manager()->SetRecordingActors({CameraA, Stage.SpawnProp(), nullptr, CameraB});
	}

	UNorvoRenderManager* Manager() const { return Stage.Manager(); }

	// Returns a default record when no recording has the id, so a poll can keep running before the
	// recording exists.
	RecordingRecord Recording(int Id) const
	{
		for (const RecordingRecord& Record : Stage.Service.recordings())
		{
			if (Record.id == Id)
			{
				return Record;
			}
		}
		return RecordingRecord();
	}

	bool WaitForStop(int Id, int StopRequests = 1)
	{
		// Captures by reference and polls until the record has at least StopRequests stop
		// requests.
		return Stage.RunUntil([&]() { return Recording(Id).stopRequests >= StopRequests; });
	}

	AActor* CameraA = nullptr;
	AActor* CameraB = nullptr;
};

TEST_F(RenderManagerRecordings, ATakeOpensARecordingAndItsStopClosesItAndHandsOverItsCameras)
{
	INorvoVirtualProductionEditor& Editor = INorvoVirtualProductionEditor::Get();
	EXPECT_TRUE(Editor.IsRemoteRenderReady());
	Editor.RemoteRenderStartRecord();
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Creating new recording..."), NORVO_RM_LOG_CATEGORY));
	// Only the cameras among the actors are recorded, in their order.
	const TArray<TWeakObjectPtr<AActor>> Expected = {CameraA, CameraB};
	// The recorded cameras are fixed as soon as the start is called, before the service answers.
	EXPECT_EQ(Manager()->GetRecordedCameras(), Expected);
	ASSERT_TRUE(Stage.WaitForRecording());
	// The service's first recording gets id 1.
	EXPECT_EQ(Manager()->GetRecordingId(), 1);
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Manager responded that Recording was successfully created. Getting recording id..."), NORVO_RM_LOG_CATEGORY));
	EXPECT_TRUE(Stage.Log.Contains(TEXT("New Recording ID: 1"), NORVO_RM_LOG_CATEGORY));
	EXPECT_FALSE(Recording(1).stopped);

	EXPECT_TRUE(Editor.TriggerRemoteRender(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
	EXPECT_TRUE(Manager()->IsSubmitting());
	// Remote render is not ready while a submission is running.
	EXPECT_FALSE(Editor.IsRemoteRenderReady());
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Triggering remote render..."), NORVO_RM_LOG_CATEGORY));
	ASSERT_TRUE(WaitForStop(1));
	const RecordingRecord Stopped = Recording(1);
	EXPECT_TRUE(Stopped.stopped);
	EXPECT_EQ(Stopped.name, "Scene_1_0001");
	// The stop sends the plugin's API version along with the take's name.
	EXPECT_EQ(Stopped.pluginVersion, ToUtf8(INorvoVirtualProduction::Get().GetApiVersion()));
	EXPECT_FALSE(Stopped.pluginVersion.empty());
	// The recording id stays for the jobs of the take; the hand-over ends on a later pass of the game thread.
	EXPECT_EQ(Manager()->GetRecordingId(), 1);
	ASSERT_TRUE(Stage.RunUntil([this]() { return !Manager()->IsSubmitting(); }));
	EXPECT_TRUE(Editor.IsRemoteRenderReady());
	// One job per recorded camera: the prop and the null entry give none.
	EXPECT_TRUE(Stage.Service.waitForRequests("create_job", 2, 10000)) << "one job per recorded camera";
	EXPECT_TRUE(Stage.Notifications().IsEmpty());

	// The next take has a recording of its own.
	Editor.RemoteRenderStartRecord();
	// A new start clears the id to -1 until the service answers.
	EXPECT_EQ(Manager()->GetRecordingId(), -1);
	ASSERT_TRUE(Stage.WaitForRecording());
	EXPECT_EQ(Manager()->GetRecordingId(), 2);
	EXPECT_EQ(Stage.Service.recordings().size(), 2u);
}

struct FOpenFailure
{
	const char* Fault;
	const TCHAR* Report;
};

TEST_F(RenderManagerRecordings, EveryFailedOpeningIsReportedAndTheStopThenMakesNoRequest)
{
	const TCHAR* const BadBody = TEXT("Manager response did not contain valid data after creating a recording. Stopping record");
	// Every status fault, including the 2xx 202, reports its code, and every malformed body
	// reports BadBody; count=1 limits each fault to one request.
	const TArray<FOpenFailure> Cases = {
		{"create_recording:status=500,count=1", TEXT("Failed to create remote render recording. Response code: 500")},
		{"create_recording:status=202,count=1", TEXT("Failed to create remote render recording. Response code: 202")},
		{"create_recording:status=401,count=1", TEXT("Failed to create remote render recording. Response code: 401")},
		{"create_recording:body=non_json,count=1", BadBody},
		{"create_recording:body=empty,count=1", BadBody},
		{"create_recording:body=empty_object,count=1", BadBody},
		{"create_recording:body=id_too_large,count=1", BadBody},
		{"create_recording:body=deep,count=1", BadBody},
	};
	for (const FOpenFailure& Case : Cases)
	{
		// Notifications are cleared so each case sees only its own report.
		FSlateNotificationManager::Get().ClearNotificationRecords();
		Stage.Fault(Case.Fault);
		// The count before the start shows that exactly one request is made per start.
		const int Requests = Stage.Service.requestCount("create_recording");
		Manager()->OnStartRecord();
		ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() > 0; })) << Case.Fault;
		EXPECT_EQ(Stage.Notifications(), TArray<FString>{Case.Report}) << Case.Fault;
		EXPECT_EQ(Stage.Service.requestCount("create_recording"), Requests + 1);
		EXPECT_EQ(Manager()->GetRecordingId(), -1);

		// The take goes on and stops as usual; it has no recording to close and no jobs.
		const int32 Before = Stage.Log.Count(NoRecordingText, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error);
		// The stop fails and logs NoRecordingText once, with no recording to close.
		EXPECT_FALSE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
		EXPECT_EQ(Stage.Log.Count(NoRecordingText, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error), Before + 1);
		EXPECT_FALSE(Manager()->IsSubmitting());
	}
	Stage.Engine.StepFrames(5);
	// No stop request was sent in any case, and bad replies do not disconnect, unlike a timeout.
	EXPECT_EQ(Stage.Service.requestCount("stop_recording"), 0);
	EXPECT_TRUE(Manager()->IsConnected());
}

TEST_F(RenderManagerRecordings, AStalledOpeningEndsInAReportWhenItTimesOut)
{
	// A one-second timeout turns the held request into a failure quickly.
	FHttpModule::Get().SetHttpTimeout(1.0f);
	Stage.Fault("create_recording:stall,count=1");
	Manager()->OnStartRecord();
	// Waits up to 60 seconds for the request to reach the service and be held.
	ASSERT_TRUE(Stage.Service.waitForStalled(1, 60000));
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() > 0; }));
	EXPECT_EQ(Stage.Notifications(), TArray<FString>{TEXT("Could not connect to render manager while trying to create remote render recording. Ensure the correct address has been set in Tessaly plugin settings and restart")});
	// The timeout leaves the manager disconnected with no recording id.
	EXPECT_FALSE(Manager()->IsConnected());
	EXPECT_EQ(Manager()->GetRecordingId(), -1);
	Stage.Service.releaseStalled();
	EXPECT_FALSE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
	EXPECT_TRUE(Stage.Log.Contains(NoRecordingText, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
}

TEST_F(RenderManagerRecordings, ARecordingThatArrivesAfterItsTakeEndedIsClosed)
{
	// No timeout is set here, so the request is held until it is released.
	Stage.Fault("create_recording:stall,count=1");
	Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.Service.waitForStalled(1, 60000));
	// The stop comes while the opening is still unanswered.
	EXPECT_FALSE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
	EXPECT_TRUE(Stage.Log.Contains(NoRecordingText, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));

	// The next take starts before the first one's answer came.
	Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	const int32 Second = Manager()->GetRecordingId();
	Stage.Service.releaseStalled();
	// Ids are given by the service in the order requests arrive, so the first take's recording is
	// whichever of 1 and 2 the second did not get.
	const int First = Second == 1 ? 2 : 1;
	ASSERT_TRUE(WaitForStop(First)) << ToUtf8(Stage.Log.Dump());
	EXPECT_EQ(Recording(First).stopRequests, 1);
	// The late recording is closed without a take name.
	EXPECT_EQ(Recording(First).name, "");
	EXPECT_TRUE(Stage.Log.Contains(FString::Printf(TEXT("Closing recording %d: its take ended before the render manager answered"), First), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Warning));
	// The running take keeps its own recording.
	EXPECT_EQ(Manager()->GetRecordingId(), Second);
	EXPECT_FALSE(Recording(Second).stopped);
	EXPECT_TRUE(Stage.Notifications().IsEmpty());
}

TEST_F(RenderManagerRecordings, AnErrorOfTheRunningTakesRecordingStopsTheTakeWhichIsStillSaved)
{
	// The stage's camera in the Take Recorder, as the operator's reset puts it there.
	ASSERT_NE(Stage.Engine.GetEditorWorld()->SpawnActor<ANorvoCameraAR>(FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
	UNorvoMultiCameraManager::Get()->ReloadCameras();
	INorvoVirtualProductionEditor::Get().ResetTakeRecorder();

	// The render manager never answers the take's recording: the request runs out of time while the take records.
	FHttpModule::Get().SetHttpTimeout(1.0f);
	Stage.Fault("create_recording:stall,count=1");
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// The take is started through the recorder's real entry point, not through the manager
	// directly.
	ASSERT_TRUE(UNorvoFunctionLibrary::StartNorvoRecorder()) << ToUtf8(Stage.Log.Dump());
	// The recorder stops the take on its own once the recording's request fails.
	ASSERT_TRUE(Stage.RunUntil([Recorder]() { return !Recorder->IsTakeRecording(); })) << ToUtf8(Stage.Log.Dump());
	const FString Report = TEXT("Could not connect to render manager while trying to create remote render recording. Ensure the correct address has been set in Tessaly plugin settings and restart");
	EXPECT_TRUE(Stage.Notifications().Contains(Report));
	EXPECT_EQ(Stage.Log.Count(Report, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error), 1) << "each error is logged once";

	// The take is saved; only its remote render fails, and no job is made of it.
	const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Stage.Engine.GetProjectDir(), TEXT("Content/Takes"), UNorvoRecorder::SafeDate(), SavedName + TEXT(".uasset")))) << ToUtf8(Stage.Log.Dump());
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Failing remote render job"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	Stage.Service.releaseStalled();
	Stage.Engine.StepFrames(5);
	EXPECT_EQ(Stage.Service.requestCount("create_job"), 0);
}

TEST_F(RenderManagerRecordings, AStopWithoutCamerasOrWithoutASequenceClosesTheRecordingOnceUnderTheTakesName)
{
	// A prop alone gives no camera to record.
	Manager()->SetRecordingActors({Stage.SpawnProp()});
	Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	EXPECT_FALSE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0002"))));
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Failed to record any cameras"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	// The stop without cameras still clears the id.
	EXPECT_EQ(Manager()->GetRecordingId(), -1);
	ASSERT_TRUE(WaitForStop(1));
	// The close carries the take's name.
	EXPECT_EQ(Recording(1).name, "Scene_1_0002");

	Manager()->SetRecordingActors({CameraA});
	Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	// A null sequence fails the stop before any submission starts.
	EXPECT_FALSE(Manager()->OnStopRecord(nullptr));
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Main level sequence asset is nullptr"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	EXPECT_FALSE(Manager()->IsSubmitting());
	ASSERT_TRUE(WaitForStop(2));
	// With no sequence, the close carries no name.
	EXPECT_EQ(Recording(2).name, "");

	// After extra frames, each recording has been closed exactly once.
	Stage.Engine.StepFrames(10);
	EXPECT_EQ(Stage.Service.requestCount("stop_recording"), 2);
	EXPECT_EQ(Recording(1).stopRequests, 1);
	EXPECT_EQ(Recording(2).stopRequests, 1);
}

TEST_F(RenderManagerRecordings, FailingTheRemoteRenderClosesTheRunningTakesRecordingOnlyOnce)
{
	Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	// FailRemoteRender returns false and closes the running recording.
	EXPECT_FALSE(INorvoVirtualProductionEditor::Get().FailRemoteRender(TEXT("Failing remote render job")));
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Failing remote render job"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	EXPECT_EQ(Manager()->GetRecordingId(), -1);
	ASSERT_TRUE(WaitForStop(1));
	EXPECT_EQ(Recording(1).name, "");
	// A later stop finds no recording, so it sends no second close.
	EXPECT_FALSE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));

	// A start refused for its token leaves nothing open that a later failure could close again.
	GetMutableDefault<UNorvoVirtualProductionSettings>()->AuthenticationToken = TEXT("not-the-studios-token");
	ASSERT_TRUE(INorvoVirtualProduction::Get().ApplySettings());
	// The token is rejected when the settings are applied; the log entry marks the moment.
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Log.Contains(TEXT("Failed to convert QLR authentication token."), NORVO_RM_LOG_CATEGORY); }));
	// With an invalid token the start is refused locally and makes no create request.
	Manager()->OnStartRecord();
	EXPECT_EQ(Stage.Notifications(), TArray<FString>{TEXT("Invalid QLR token or Render manager address provided in project settings.")});
	// Nothing was opened, so this failure closes nothing; the totals stay at one of each.
	EXPECT_FALSE(INorvoVirtualProductionEditor::Get().FailRemoteRender(TEXT("Failing remote render job")));
	Stage.Engine.StepFrames(10);
	EXPECT_EQ(Stage.Service.requestCount("stop_recording"), 1);
	EXPECT_EQ(Stage.Service.requestCount("create_recording"), 1);
}

TEST_F(RenderManagerRecordings, AStopTheRenderManagerRefusesOrHoldsChangesNothingHere)
{
	// The first stop fault is refused with a 500 and the second is held; each stop still reports
	// success.
	for (const char* Fault : {"stop_recording:status=500,count=1", "stop_recording:stall,count=1"})
	{
		Stage.Fault(Fault);
		Manager()->OnStartRecord();
		ASSERT_TRUE(Stage.WaitForRecording()) << Fault;
		EXPECT_TRUE(Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001")))) << Fault;
		ASSERT_TRUE(Stage.RunUntil([this]() { return !Manager()->IsSubmitting(); })) << Fault;
	}
	// The second stop is confirmed to have reached the service and be held there.
	ASSERT_TRUE(Stage.Service.waitForStalled(1, 60000));
	EXPECT_TRUE(Stage.Notifications().IsEmpty());
	// Neither fault shows a notification or disconnects the manager.
	EXPECT_TRUE(Manager()->IsConnected());
	EXPECT_EQ(Stage.Service.requestCount("stop_recording"), 2);
}
