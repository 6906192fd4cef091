#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "INorvoVirtualProduction.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoAuthSubsystem.h"
#include "NorvoVirtualProductionSettings.h"
#include "RenderManager/RenderManagerTestSupport.h"
#include <gtest/gtest.h>
#include <fstream>

class RenderManagerClient : public FRenderManagerTest
{
};

TEST_F(RenderManagerClient, ConvertsTheUsersTokenAtStartAndLearnsTheProjectId)
{
	ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
	UNorvoRenderManager* Manager = Stage.Manager();
	EXPECT_EQ(UNorvoRenderManager::Get(), Manager);
	// "Stage" is the service's second project.
	EXPECT_EQ(Manager->GetProjectId(), 2);
	EXPECT_TRUE(Manager->IsTokenValid());
	EXPECT_EQ(Stage.Service.accessTokenFamily(ToUtf8(UNorvoAuthSubsystem::Get()->AccessToken)), "render_manager");
	// The class default object converted nothing: one conversion, one project request.
	EXPECT_EQ(Stage.Service.requestCount("convert"), 1);
	EXPECT_EQ(Stage.Service.requestCount("project"), 1);

	const int32 Attempt = Stage.Log.IndexOf(TEXT("Attempting to convert QLR authentication token..."));
	const int32 Converted = Stage.Log.IndexOf(TEXT("Sucessfully converted QLR authentication token. Attempting to get project id..."));
	const int32 Project = Stage.Log.IndexOf(TEXT("Successfully got project id."));
	EXPECT_NE(Attempt, INDEX_NONE);
	EXPECT_LT(Attempt, Converted);
	EXPECT_LT(Converted, Project);
	EXPECT_TRUE(Stage.Notifications().IsEmpty());

	EXPECT_TRUE(Manager->GetQueueManifestPath().EndsWith(TEXT("/Saved/MovieRenderPipeline/QueueManifest.utxt"))) << ToUtf8(Manager->GetQueueManifestPath());
	EXPECT_TRUE(Manager->GetMasterConfigPath().EndsWith(TEXT("/NorvoTessaly/Content/MovieRenderQueue/NorvoMoviePipelineMasterConfig.uasset")));
	EXPECT_TRUE(Manager->GetShotConfigPath().EndsWith(TEXT("/NorvoTessaly/Content/MovieRenderQueue/NorvoMoviePipelineShotConfig.uasset")));
	EXPECT_FALSE(FPaths::IsRelative(Manager->GetMasterConfigPath()));
}

namespace
{
	/** Writes a token line into the project's shared settings file, as a user renewing the token by hand does. */
	void WriteTokenIntoSharedFile(const FString& ProjectDir, const char* Token)
	{
		std::ofstream(ToUtf8(FPaths::Combine(ProjectDir, TEXT("Config/DefaultGame.ini"))), std::ios::binary | std::ios::app) << "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nAuthenticationToken=" << Token << "\n";
	}
}

TEST(RenderManagerTokenRenewal, ATokenRenewedInTheSharedFileIsTheOneSentAfterTheRestart)
{
	// A project that has run with a token the service has since let expire: the service knows only the renewed one.
	FRenderManagerStageOptions Options;
	Options.bToken = false;
	FRenderManagerStage Stage(Options);
	ASSERT_TRUE(Stage.Engine.IsRunning());
	Stage.Engine.Shutdown();
	WriteTokenIntoSharedFile(Stage.Engine.GetProjectDir(), "qlr-expired-5a1f");
	ASSERT_TRUE(Stage.Engine.Restart());
	ASSERT_TRUE(Stage.RunUntil([&Stage]() { return Stage.Log.Contains(TEXT("Failed to convert QLR authentication token."), NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error); })) << ToUtf8(Stage.Log.Dump());
	EXPECT_EQ(Stage.Service.requestCount("convert"), 1);

	// The renewed token goes where the expired one went, and the next start sends it.
	Stage.Engine.Shutdown();
	WriteTokenIntoSharedFile(Stage.Engine.GetProjectDir(), GNorvoTestServiceToken);
	Stage.Log.Clear();
	ASSERT_TRUE(Stage.Engine.Restart());
	ASSERT_TRUE(Stage.WaitForProject()) << ToUtf8(Stage.Log.Dump());
	EXPECT_EQ(Stage.Service.requestCount("convert"), 2);
	EXPECT_TRUE(Stage.Manager()->IsTokenValid());
	EXPECT_FALSE(Stage.Log.Contains(TEXT("Failed to convert QLR authentication token.")));
}

TEST_F(RenderManagerClient, ANewAddressInTheSettingsConvertsTheTokenAgain)
{
	ASSERT_TRUE(Stage.WaitForProject());
	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	const FString Address = Settings->ManagerAddress;

	// One trailing "/" makes no other address.
	Settings->ManagerAddress = Address + TEXT("/");
	EXPECT_EQ(UNorvoRenderManager::GetRenderManagerURL(), Address);
	ASSERT_TRUE(INorvoVirtualProduction::Get().ApplySettings());
	EXPECT_FALSE(Stage.Manager()->IsTokenValid());
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Manager()->IsTokenValid() && Stage.Service.requestCount("project") == 2; }));
	EXPECT_EQ(Stage.Service.requestCount("convert"), 2);
	EXPECT_EQ(Stage.Manager()->GetProjectId(), 2);

	Settings->ManagerAddress = TEXT("http://127.0.0.1:1//");
	EXPECT_EQ(UNorvoRenderManager::GetRenderManagerURL(), TEXT("http://127.0.0.1:1/"));
}

struct FStartCase
{
	const char* Name;
	FRenderManagerStageOptions Options;
	/** A LogNorvoVirtualProductionEditor error the start-up logs. */
	const TCHAR* StartupError;
	/** The notification it raises, if any. */
	const TCHAR* StartupReport;
	/** What a take that starts is told, as a notification. */
	const TCHAR* StartReport;
	int ConvertRequests;
};

void PrintTo(const FStartCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class RenderManagerStartUp : public ::testing::TestWithParam<FStartCase>
{
};

namespace
{
	FRenderManagerStageOptions StartOptions(bool bRemote, bool bProject, bool bAddress, bool bToken, std::vector<std::string> Faults = {}, std::string EngineIni = std::string())
	{
		FRenderManagerStageOptions Options;
		Options.bUseRemoteRenderer = bRemote;
		Options.bProjectKnown = bProject;
		Options.bAddress = bAddress;
		Options.bToken = bToken;
		Options.Faults = Faults;
		Options.EngineIni = EngineIni;
		return Options;
	}

	const TCHAR* const NoProjectText = TEXT("Could not start remote render job as Project Id was not found on startup. Has a Project object been created for this UE project?");
	const TCHAR* const InvalidTokenText = TEXT("Invalid QLR token or Render manager address provided in project settings.");
	const TCHAR* const BadProjectBody = TEXT("Manager response did not contain valid data after project request");
}

// Every way the start-up can go wrong ends in a message, and a take started afterwards is told why it has no
// recording, without a request.
TEST_P(RenderManagerStartUp, EndsInAMessageAndLeavesNoRecordingToOpen)
{
	const FStartCase& Case = GetParam();
	FRenderManagerStage Stage(Case.Options);
	ASSERT_TRUE(Stage.Engine.IsRunning());
	if (Case.StartupError)
	{
		ASSERT_TRUE(Stage.RunUntil([&]() { return Stage.Log.Contains(Case.StartupError, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error); })) << ToUtf8(Stage.Log.Dump());
	}
	else if (Case.StartupReport)
	{
		ASSERT_TRUE(Stage.RunUntil([&]() { return Stage.Notifications().Num() > 0; })) << ToUtf8(Stage.Log.Dump());
	}
	else
	{
		// Nothing to wait for: give any stray request the time to arrive.
		Stage.Engine.StepFrames(10);
	}
	if (Case.StartupReport)
	{
		EXPECT_EQ(Stage.Notifications(), TArray<FString>{Case.StartupReport});
	}
	else
	{
		EXPECT_TRUE(Stage.Notifications().IsEmpty()) << ToUtf8(FString::Join(Stage.Notifications(), TEXT("; ")));
	}
	EXPECT_EQ(Stage.Service.requestCount("convert"), Case.ConvertRequests);
	EXPECT_EQ(Stage.Manager()->GetProjectId(), -1);

	FSlateNotificationManager::Get().ClearNotificationRecords();
	Stage.Manager()->OnStartRecord();
	if (Case.StartReport)
	{
		EXPECT_EQ(Stage.Notifications(), TArray<FString>{Case.StartReport});
		EXPECT_EQ(Stage.Log.Count(Case.StartReport, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error), 1);
	}
	Stage.Engine.StepFrames(5);
	EXPECT_EQ(Stage.Service.requestCount("create_recording"), 0);
	EXPECT_FALSE(Stage.Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
	EXPECT_EQ(Stage.Service.requestCount("stop_recording"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderManagerStartUp, ::testing::Values(
	FStartCase{"UnknownProject", StartOptions(true, false, true, true), nullptr, TEXT("Failed to get project id. Response code: 404"), NoProjectText, 1},
	FStartCase{"ProjectReplyNotJson", StartOptions(true, true, true, true, {"project:body=non_json"}), BadProjectBody, nullptr, NoProjectText, 1},
	FStartCase{"ProjectIdNegative", StartOptions(true, true, true, true, {"project:body=id_negative"}), BadProjectBody, nullptr, NoProjectText, 1},
	FStartCase{"ProjectStalled", StartOptions(true, true, true, true, {"project:stall"}, "[HTTP]\nHttpTimeout=1\n"),
		TEXT("Could not connect to render manager while getting project id. Ensure the correct address has been set in Tessaly plugin settings and restart"), nullptr, NoProjectText, 1},
	FStartCase{"ProjectServerError", StartOptions(true, true, true, true, {"project:status=500"}), nullptr, TEXT("Failed to get project id. Response code: 500"), NoProjectText, 1},
	FStartCase{"ConversionRefused", StartOptions(true, true, true, true, {"convert:status=401"}), TEXT("Failed to convert QLR authentication token."), nullptr, InvalidTokenText, 1},
	FStartCase{"EmptyAddress", StartOptions(true, true, false, true), TEXT("Failed to convert QLR authentication token."), nullptr, InvalidTokenText, 0},
	FStartCase{"EmptyToken", StartOptions(true, true, true, false), TEXT("Empty QLR authentication token"), nullptr, InvalidTokenText, 0},
	FStartCase{"RemoteRenderingOff", StartOptions(false, true, true, true), nullptr, nullptr, InvalidTokenText, 0}));

TEST(RenderManagerSwitchedOff, ConvertsNothingSendsNothingAndEndsAJobListAtOnce)
{
	FRenderManagerStage Stage(StartOptions(false, true, true, true));
	ASSERT_TRUE(Stage.Engine.IsRunning());
	Stage.Engine.StepFrames(10);
	EXPECT_FALSE(Stage.Log.Contains(TEXT("Attempting to convert QLR authentication token...")));
	EXPECT_FALSE(Stage.Manager()->IsTokenValid());

	UNorvoRenderJobsTestListener* Listener = Stage.FetchJobs(false);
	ASSERT_EQ(Listener->Heard.Num(), 1);
	EXPECT_FALSE(Listener->Heard[0].bSuccess);
	EXPECT_EQ(Listener->Heard[0].ErrorMessage, TEXT("Remote rendering is switched off in the Tessaly plugin settings"));
	EXPECT_EQ(Stage.Service.requestCount("jobs"), 0);
}

struct FUnsentCase
{
	const char* Name;
	FRenderManagerStageOptions Options;
	/** What the client logs as it ends the request itself; null when the HTTP module says why. */
	const TCHAR* Reason;
};

void PrintTo(const FUnsentCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class RenderManagerUnsent : public ::testing::TestWithParam<FUnsentCase>
{
};

// A request that cannot leave still ends in its handler, as a failure, after the call that made it.
TEST_P(RenderManagerUnsent, EndsInItsHandlerWithAMessage)
{
	const FUnsentCase& Case = GetParam();
	FRenderManagerStage Stage(Case.Options);
	ASSERT_TRUE(Stage.Engine.IsRunning());
	UNorvoRenderJobsTestListener* Listener = Stage.FetchJobs(false);
	EXPECT_EQ(Listener->Heard.Num(), 0);
	ASSERT_TRUE(Stage.RunUntil([Listener]() { return Listener->Heard.Num() > 0; }));
	Stage.Engine.StepFrames(3);
	ASSERT_EQ(Listener->Heard.Num(), 1);
	EXPECT_EQ(Listener->Heard[0].ErrorMessage, TEXT("Could not contact render manager"));
	EXPECT_EQ(Stage.Notifications(), TArray<FString>{TEXT("Could not connect to render manager while fetching render jobs. Ensure the correct address has been set in Tessaly plugin settings and restart")});
	if (Case.Reason)
	{
		EXPECT_TRUE(Stage.Log.Contains(Case.Reason, NORVO_RM_LOG_CATEGORY, ELogVerbosity::Error));
	}
	EXPECT_FALSE(Stage.Manager()->IsConnected());
	EXPECT_EQ(Stage.Service.requestCount("jobs"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderManagerUnsent, ::testing::Values(
	FUnsentCase{"EmptyAddress", StartOptions(true, true, false, false), TEXT("Cannot reach the render manager: its address is empty in the Tessaly plugin settings")},
	FUnsentCase{"HttpSwitchedOff", StartOptions(true, true, true, false, {}, "[HTTP]\nbEnableHttp=False\n"), nullptr}));

TEST_F(RenderManagerClient, NoTokenReachesALogLineANotificationOrAFileButTheUsersOwnSettings)
{
	ASSERT_TRUE(Stage.WaitForProject());
	// A take, a job list, and failures that are reported.
	Stage.Manager()->SetRecordingActors({Stage.SpawnCamera(TEXT("Cam A"))});
	Stage.Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.WaitForRecording());
	EXPECT_TRUE(Stage.Manager()->OnStopRecord(Stage.MakeTakeSequence(TEXT("Scene_1_0001"))));
	Stage.Fault("jobs:status=500,count=1");
	Stage.FetchJobs();
	Stage.Fault("create_recording:status=503,count=1");
	Stage.Manager()->OnStartRecord();
	ASSERT_TRUE(Stage.RunUntil([this]() { return Stage.Notifications().Num() == 2; }));
	ASSERT_TRUE(Stage.RunUntil([this]() { return !Stage.Manager()->IsSubmitting(); }));
	GConfig->Flush(false);

	const FString ServiceToken = UTF8_TO_TCHAR(GNorvoTestServiceToken);
	const FString AccessToken = UNorvoAuthSubsystem::Get()->AccessToken;
	ASSERT_FALSE(AccessToken.IsEmpty());
	for (const FCapturedLogLine& Line : Stage.Log.GetLines())
	{
		EXPECT_FALSE(Line.Text.Contains(ServiceToken)) << ToUtf8(Line.Text);
		EXPECT_FALSE(Line.Text.Contains(AccessToken)) << ToUtf8(Line.Text);
	}
	for (const FString& Notification : Stage.Notifications())
	{
		EXPECT_FALSE(Notification.Contains(ServiceToken) || Notification.Contains(AccessToken)) << ToUtf8(Notification);
	}

	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *Stage.Engine.GetProjectDir(), TEXT("*"), true, false);
	int32 UserSettingsWithToken = 0;
	for (const FString& File : Files)
	{
		FString Content;
		FFileHelper::LoadFileToString(Content, *File);
		EXPECT_FALSE(Content.Contains(AccessToken)) << ToUtf8(File);
		if (Content.Contains(ServiceToken))
		{
			EXPECT_EQ(FPaths::GetBaseFilename(File), TEXT("EditorPerProjectUserSettings")) << ToUtf8(File);
			++UserSettingsWithToken;
		}
	}
	EXPECT_EQ(UserSettingsWithToken, 1);
}
