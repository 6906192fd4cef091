#include "CoreMinimal.h"
#include "NorvoAuthSubsystem.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include <gtest/gtest.h>

using norvo::sim::JobRecord;

namespace
{

	JobRecord MakeJob(int Index, const char* Status)
	{
		JobRecord Job;
		Job.name = "Scene_1_000" + std::to_string(Index);
		Job.project = "Stage";
		Job.camera = Index % 2 ? "Cam A" : "Cam B";
		Job.progress = 10 * Index;
		Job.frames = 100 + Index;
		Job.timeElapsed = 1.5 * Index;
		Job.timeRemaining = 60.0 - Index;
		Job.receiveDate = "2024-05-0" + std::to_string(Index) + "T09:00:00Z";
		Job.status = Status;
		Job.user = 7;
		Job.preview = "/media/preview_" + std::to_string(Index) + ".png";
		Job.rendererIp = "10.0.0." + std::to_string(Index);
		Job.rendererName = "node-" + std::to_string(Index);
		Job.recording = 1;
		return Job;
	}
}

class RenderJobList : public FRenderManagerTest
{
protected:
	void SetUp() override
	{
		FRenderManagerTest::SetUp();
		ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
	}
};

TEST_F(RenderJobList, TheNodeCompletesOnceWithTheFirstSixJobsAndTheirStatusNames)
{
	const char* const Codes[] = {"A", "cl", "Cp", "Dl", "Dd", "F", "Pr", "xx"};
	for (int Index = 1; Index <= 8; ++Index)
	{
		Stage.Service.addJob(MakeJob(Index, Codes[Index - 1]));
	}
	UNorvoRenderJobsTestListener* Listener = Stage.FetchJobs();
	Stage.Engine.StepFrames(5);
	ASSERT_EQ(Listener->Heard.Num(), 1);
	const FNorvoHeardJobs& Heard = Listener->Heard[0];
	EXPECT_TRUE(Heard.bSuccess);
	EXPECT_TRUE(Heard.ErrorMessage.IsEmpty());
	ASSERT_EQ(Heard.Jobs.Num(), 6);

	// The list comes newest first: jobs 8 down to 3.
	const TCHAR* const Names[] = {TEXT("Unknown"), TEXT("Preparing"), TEXT("Failed"), TEXT("Delivered"), TEXT("Delivering"), TEXT("Complete")};
	for (int32 Index = 0; Index < 6; ++Index)
	{
		EXPECT_EQ(Heard.Jobs[Index].Id, 8 - Index);
		EXPECT_EQ(Heard.Jobs[Index].Status, Names[Index]);
	}
	const FNorvoRenderJobData& Newest = Heard.Jobs[0];
	EXPECT_EQ(Newest.Name, TEXT("Scene_1_0008"));
	EXPECT_EQ(Newest.Project, TEXT("Stage"));
	EXPECT_EQ(Newest.Camera, TEXT("Cam B"));
	EXPECT_EQ(Newest.Progress, 80);
	EXPECT_EQ(Newest.Frames, 108);
	EXPECT_FLOAT_EQ(Newest.TimeElapsed, 12.0f);
	EXPECT_FLOAT_EQ(Newest.TimeRemaining, 52.0f);
	EXPECT_EQ(Newest.ReceiveDate, TEXT("2024-05-08T09:00:00Z"));
	EXPECT_EQ(Newest.User, 7);
	EXPECT_EQ(Newest.PreviewImageUri, TEXT("/media/preview_8.png"));
	EXPECT_EQ(Newest.RendererIp, TEXT("10.0.0.8"));
	EXPECT_EQ(Newest.RendererName, TEXT("node-8"));
	EXPECT_EQ(UNorvoRenderManager::NorvoRenderJobStatusToColor(Heard.Jobs[2].Status), FLinearColor(1, 0, 0, 1));
	EXPECT_EQ(UNorvoRenderManager::NorvoRenderJobStatusToColor(Heard.Jobs[5].Status), FLinearColor(0, 1, 0, 1));
	EXPECT_EQ(UNorvoRenderManager::NorvoRenderJobStatusToColor(Heard.Jobs[0].Status), FLinearColor(1, 1, 0, 1));
	EXPECT_TRUE(Stage.Notifications().IsEmpty());
}

struct FListCase
{
	const char* Fault;
	bool bSuccess;
	const TCHAR* Message;
	/** The notification the failure raises, if any. */
	const TCHAR* Report;
};

TEST_F(RenderJobList, EveryBadReplyEndsTheNodeOnceWithItsMessage)
{
	const TCHAR* const InvalidData = TEXT("Manager response did not contain valid data.");
	const TCHAR* const NotJson = TEXT("Manager response did not contain valid data after fetch jobs. ");
	const TCHAR* const BadJob = TEXT("Could not parse response from Render Manager");
	const TArray<FListCase> Cases = {
		{"jobs:status=500,count=1", false, TEXT("Invalid response from render manager"), TEXT("Failed to fetch render jobs. Response code: 500")},
		{"jobs:status=204,count=1", false, TEXT("Invalid response from render manager"), TEXT("Failed to fetch render jobs. Response code: 204")},
		{"jobs:body=empty_array,count=1", true, TEXT(""), nullptr},
		{"jobs:body=empty_object,count=1", false, InvalidData, nullptr},
		{"jobs:body=jobs_object,count=1", false, InvalidData, nullptr},
		{"jobs:body=job_not_object,count=1", false, BadJob, nullptr},
		{"jobs:body=job_missing_field,count=1", false, BadJob, nullptr},
		{"jobs:body=non_json,count=1", false, InvalidData, NotJson},
		{"jobs:body=empty,count=1", false, InvalidData, NotJson},
		{"jobs:body=deep_array,count=1", false, InvalidData, NotJson},
		{"jobs:body=huge_array,count=1", false, InvalidData, NotJson},
	};
	for (const FListCase& Case : Cases)
	{
		FSlateNotificationManager::Get().ClearNotificationRecords();
		Stage.Fault(Case.Fault);
		UNorvoRenderJobsTestListener* Listener = Stage.FetchJobs();
		Stage.Engine.StepFrames(3);
		ASSERT_EQ(Listener->Heard.Num(), 1) << Case.Fault;
		EXPECT_EQ(Listener->Heard[0].bSuccess, Case.bSuccess) << Case.Fault;
		EXPECT_EQ(Listener->Heard[0].ErrorMessage, Case.Message) << Case.Fault;
		EXPECT_TRUE(Listener->Heard[0].Jobs.IsEmpty()) << Case.Fault;
		if (Case.Report)
		{
			EXPECT_EQ(Stage.Notifications(), TArray<FString>{Case.Report}) << Case.Fault;
			EXPECT_EQ(Stage.Log.Count(Case.Report, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error), 1) << Case.Fault;
		}
		else
		{
			EXPECT_TRUE(Stage.Notifications().IsEmpty()) << Case.Fault;
		}
		Stage.Log.Clear();
	}
	// None of that was a lost connection.
	EXPECT_TRUE(Stage.Manager()->IsConnected());
	Stage.Service.addJob(MakeJob(1, "Q"));
	UNorvoRenderJobsTestListener* Listener = Stage.FetchJobs();
	ASSERT_EQ(Listener->Heard.Num(), 1);
	EXPECT_TRUE(Listener->Heard[0].bSuccess);
	EXPECT_EQ(Listener->Heard[0].Jobs.Num(), 1);
}

TEST_F(RenderJobList, OverlappingFetchesEachEndInTheirOwnNode)
{
	Stage.Service.addJob(MakeJob(1, "R"));
	Stage.Fault("jobs:stall,status=503,count=1");
	UNorvoRenderJobsTestListener* First = Stage.FetchJobs(false);
	ASSERT_TRUE(Stage.Service.waitForStalled(1, 60000));
	UNorvoRenderJobsTestListener* Second = Stage.FetchJobs();
	ASSERT_EQ(Second->Heard.Num(), 1);
	EXPECT_TRUE(Second->Heard[0].bSuccess);
	EXPECT_EQ(First->Heard.Num(), 0);

	Stage.Service.releaseStalled();
	ASSERT_TRUE(Stage.RunUntil([First]() { return First->Heard.Num() > 0; }));
	Stage.Engine.StepFrames(3);
	ASSERT_EQ(First->Heard.Num(), 1);
	EXPECT_EQ(First->Heard[0].ErrorMessage, TEXT("Invalid response from render manager"));
	EXPECT_EQ(Second->Heard.Num(), 1);
}

TEST_F(RenderJobList, AfterAnUnreachableRenderManagerEveryFetchEndsAtOnce)
{
	Stage.Service.stop();
	UNorvoRenderJobsTestListener* First = Stage.FetchJobs();
	ASSERT_EQ(First->Heard.Num(), 1);
	EXPECT_FALSE(First->Heard[0].bSuccess);
	EXPECT_EQ(First->Heard[0].ErrorMessage, TEXT("Could not contact render manager"));
	EXPECT_EQ(Stage.Notifications(), TArray<FString>{TEXT("Could not connect to render manager while fetching render jobs. Ensure the correct address has been set in Tessaly plugin settings and restart")});
	EXPECT_FALSE(Stage.Manager()->IsConnected());

	// Ended inside the node's activation, without a request.
	UNorvoRenderJobsTestListener* Second = Stage.FetchJobs(false);
	ASSERT_EQ(Second->Heard.Num(), 1);
	EXPECT_EQ(Second->Heard[0].ErrorMessage, TEXT("Could not contact render manager"));
}

TEST_F(RenderJobList, RequestsCarryTheConvertedTokenAndNeverOneThatWouldBreakTheirHeaders)
{
	UNorvoAuthSubsystem* Auth = UNorvoAuthSubsystem::Get();
	const FString Converted = Auth->AccessToken;

	Auth->AccessToken = TEXT("forged");
	UNorvoRenderJobsTestListener* Refused = Stage.FetchJobs();
	ASSERT_EQ(Refused->Heard.Num(), 1);
	EXPECT_EQ(Refused->Heard[0].ErrorMessage, TEXT("Invalid response from render manager"));
	EXPECT_TRUE(Stage.Notifications().Contains(TEXT("Failed to fetch render jobs. Response code: 401")));

	const int Requests = Stage.Service.requestCount("jobs");
	Auth->AccessToken = Converted + TEXT("\r\nX-Injected: 1");
	UNorvoRenderJobsTestListener* Unsent = Stage.FetchJobs();
	ASSERT_EQ(Unsent->Heard.Num(), 1);
	EXPECT_EQ(Unsent->Heard[0].ErrorMessage, TEXT("Could not contact render manager"));
	EXPECT_TRUE(Stage.Log.Contains(TEXT("Did not send a request to the render manager: the access token holds control characters"), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	EXPECT_EQ(Stage.Service.requestCount("jobs"), Requests);
}
