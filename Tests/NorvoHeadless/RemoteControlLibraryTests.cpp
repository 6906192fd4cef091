#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HeadlessTestSupport.h"
#include "INorvoVirtualProduction.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "NorvoHeadlessSettings.h"
#include "NorvoManager.h"
#include "UObject/Package.h"
#include <algorithm>
#include <nlohmann/json.hpp>

// A remote controller drives an engine through Remote Control: every call below leaves a real HTTP client, runs on
// the engine's game thread and comes back as the engine's Remote Control writes it.

namespace
{
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/** A JSON text as the reply's ReturnValue is compared: condensed, members in their order. */
	std::string Condensed(const std::string& Json)
	{
		// Parsing here throws, so a malformed expected value in a table fails loudly. ordered_json
		// keeps member order, so comparisons are order-sensitive, just like
		// FRemoteControlAnswer::ReturnValue.
		return nlohmann::ordered_json::parse(Json).dump();
	}

	struct FLibraryCall
	{
		std::string Function;
		// JSON object text passed to CallLibrary as it is, or empty for no parameters.
		std::string Parameters;
		/** The ReturnValue expected, as JSON; empty for a function without one. */
		std::string ReturnValue;
	};

	class FHeadlessRemoteControlTest : public ::testing::Test
	{
	protected:
		// The engine's own address is given, so the address it reports is known.
		FHeadlessEngine Engine {FHeadlessEngineOptions {false, "127.0.0.1"}};

		// An ASSERT failing in SetUp skips the test body.
		void SetUp() override
		{
			ASSERT_TRUE(Engine.IsRunning());
			ASSERT_NE(Engine.GetRemoteControlPort(), 0u);
			ASSERT_NE(Engine.Subsystem(), nullptr);
		}
	};
}

TEST_F(FHeadlessRemoteControlTest, EveryFunctionAnswersItsCallerThroughRemoteControl)
{
	// The capture must exist before the PrintToLog row to catch its line. The receiver's port is
	// what the first ConfigureSocket row points the engine at.
	FLogCapture Log;
	FTestUdpReceiver Receiver;
	UNorvoManager* Manager = UNorvoManager::Get();
	// These statuses appear as tracking 1, lens 0, video -1 and sync 1 in OwnStatus below.
	Manager->TrackingStatus.SetGood();
	Manager->LensStatus.SetWarning(TEXT("lens file missing"));
	Manager->VideoStatus.SetError(TEXT("no card"));
	Manager->SyncStatus.SetGood();
	const std::string OwnStatus = R"({"Ip":"127.0.0.1","Statuses":{"engine":1,"tracking":1,"lens":0,"video":-1,"sync":1}})";

	// Two files and one sub-folder, so GetScreenShots at the end must list exactly the two files.
	const FString ScreenShots = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("StarterContent/ScreenShots"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("a"), *FPaths::Combine(ScreenShots, TEXT("a.png"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("b"), *FPaths::Combine(ScreenShots, TEXT("b.png"))));
	IFileManager::Get().MakeDirectory(*FPaths::Combine(ScreenShots, TEXT("Sub")), true);

	const FString Version = INorvoVirtualProduction::Get().GetApiVersion();
	const FTimecode Timecode = FApp::GetTimecode();
	// Members are written in this order because the comparison is order-sensitive.
	const std::string TimecodeJson = "{\"Hours\":" + std::to_string(Timecode.Hours) + ",\"Minutes\":" + std::to_string(Timecode.Minutes) + ",\"Seconds\":"
		+ std::to_string(Timecode.Seconds) + ",\"Frames\":" + std::to_string(Timecode.Frames) + ",\"bDropFrameFormat\":" + (Timecode.bDropFrameFormat ? "true" : "false") + "}";
	// Only its path name is sent; the subscribed delegate is later compared with this object.
	UObject* Listener = NewObject<UNorvoHeadlessSettings>(GetTransientPackage(), TEXT("HeadlessListener"));
	ASSERT_NE(UNorvoLevelSubsystem::Get(), nullptr);
	const FLevels Levels = UNorvoLevelSubsystem::Get()->GetLevels();
	// The expected levels are built from the level subsystem's own answer, in the same member
	// order.
	nlohmann::ordered_json LevelsJson = {{"PersistentLevel", Utf8(Levels.PersistentLevel)}, {"SubLevels", nlohmann::ordered_json::array()}};
	for (const FString& SubLevel : Levels.SubLevels)
	{
		LevelsJson["SubLevels"].push_back(Utf8(SubLevel));
	}
	EXPECT_FALSE(Levels.PersistentLevel.IsEmpty());

	// Rows run in order and depend on one another. The refused "controller.example" configuration
	// must leave the first one in place, because the later SendSocketEvent is expected to reach
	// Receiver. Data "[1]" is refused while an object is sent. Colour (0,1,0) is 1, (1,1,0) is 0,
	// and any other colour, including a green of 0.99999, is -1. Subscribe comes before
	// unsubscribe, which is last.
	const FLibraryCall Calls[] = {
		{"ConfigureSocket", "{\"Address\": \"127.0.0.1\", \"Port\": " + std::to_string(Receiver.Port()) + "}", "true"},
		{"ConfigureSocket", R"({"Address": "controller.example", "Port": 4000})", "false"},
		{"GetEngineStatus", "", OwnStatus},
		{"GetLevels", "", LevelsJson.dump()},
		{"GetLocalIpAddress", "", "\"127.0.0.1\""},
		{"GetPersistentLevelsNames", "", "[]"},
		{"GetPluginVersion", "", "\"" + (Version.IsEmpty() ? std::string("Not Found") : Utf8(Version)) + "\""},
		{"GetStatuses", "", "{\"Master\":" + OwnStatus + ",\"Followers\":[]}"},
		{"GetStatusValue", R"({"Status": {"IndicatorColour": {"R": 0, "G": 1, "B": 0, "A": 1}, "Message": ""}})", "1"},
		{"GetStatusValue", R"({"Status": {"IndicatorColour": {"R": 1, "G": 1, "B": 0, "A": 1}, "Message": "warn"}})", "0"},
		{"GetStatusValue", R"({"Status": {"IndicatorColour": {"R": 1, "G": 0, "B": 0, "A": 1}}})", "-1"},
		{"GetStatusValue", R"({"Status": {"IndicatorColour": {"R": 0, "G": 0.99999, "B": 0, "A": 1}}})", "-1"},
		{"GetTimeCode", "", TimecodeJson},
		{"IsInPlayInEditor", "", "false"},
		{"IsRecording", "", "false"},
		{"OpenTakeRecorder", "", "true"},
		{"PrintToLog", R"({"Message": "remote hello"})", "true"},
		{"ResetTakeRecorder", "", "true"},
		{"SendSocketEvent", R"({"Event": "Ping", "Data": "{\"n\": 1}"})", "true"},
		{"SendSocketEvent", R"({"Event": "Ping", "Data": "[1]"})", "false"},
		{"SetPlay", R"({"Play": false})", "false"},
		{"SetRecord", R"({"Record": false})", "false"},
		{"SetStreamLevel", R"({"Level": ""})", "false"},
		{"SetStreamLevel", R"({"Level": "NoSuchSubLevel"})", "false"},
		{"SubscribeHeadlessBluePrint", "{\"InDelegate\": \"" + Utf8(Listener->GetPathName()) + "\"}", ""},
		// No receiver implements the interface and this engine forwards nothing: nothing happened.
		{"TriggerBluePrint", R"({"Value": 3})", "false"},
		{"UnSubscribeHeadlessBluePrint", "", ""},
	};
	for (const FLibraryCall& Call : Calls)
	{
		const FRemoteControlAnswer Answer = Engine.CallLibrary(Call.Function, Call.Parameters);
		EXPECT_EQ(Answer.Status, 200) << Call.Function << ": " << Answer.Body;
		// An empty expectation means the reply must have no ReturnValue key, since ReturnValue()
		// is empty only then.
		EXPECT_EQ(Answer.ReturnValue(), Call.ReturnValue.empty() ? std::string() : Condensed(Call.ReturnValue)) << Call.Function << " " << Call.Parameters;
		// Checked on the subscribe row itself because the last row unsubscribes again.
		if (Call.Function == "SubscribeHeadlessBluePrint")
		{
			EXPECT_EQ(Engine.Subsystem()->GetHeadlessDelegate(), Listener);
		}
	}
	EXPECT_EQ(Engine.Subsystem()->GetHeadlessDelegate(), nullptr) << "unsubscribed by the last call";
	EXPECT_TRUE(Log.Contains(TEXT("remote hello"), TEXT("LogNorvoHeadless"), ELogVerbosity::Log));

	std::string Datagram;
	// The one datagram expected comes from the accepted Ping row: its Data string arrives as an
	// object under lowercase keys.
	ASSERT_TRUE(Receiver.Receive(Datagram));
	EXPECT_EQ(Datagram, R"({"event":"Ping","data":{"n":1}})");

	// Files directly in the folder, each with the folder's path; the sub-folder is no screenshot.
	const FRemoteControlAnswer Shots = Engine.CallLibrary("GetScreenShots");
	// Parsing throws on an empty ReturnValue, failing the test. The names are sorted because the
	// expectation does not fix the listing order.
	nlohmann::json Listed = nlohmann::json::parse(Shots.ReturnValue());
	std::vector<std::string> Names = Listed.get<std::vector<std::string>>();
	std::sort(Names.begin(), Names.end());
	EXPECT_EQ(Names, (std::vector<std::string>{Utf8(ScreenShots + TEXT("/a.png")), Utf8(ScreenShots + TEXT("/b.png"))}));
}

TEST_F(FHeadlessRemoteControlTest, PlayAnswersWhetherItChangedTheSession)
{
	EXPECT_EQ(Engine.CallLibrary("SetPlay", R"({"Play": true})").ReturnValue(), "true");
	// SetPlay answers when it accepts the request, but the session starts on later frames, so
	// frames are stepped until it plays.
	ASSERT_TRUE(Engine.Get().StepFramesUntil([]() { return UNorvoHeadlessFunctionLibrary::IsInPlayInEditor(); }));
	EXPECT_EQ(Engine.CallLibrary("IsInPlayInEditor").ReturnValue(), "true");
	EXPECT_EQ(Engine.CallLibrary("SetPlay", R"({"Play": true})").ReturnValue(), "false") << "a session already plays";
	EXPECT_EQ(Engine.CallLibrary("SetPlay", R"({"Play": false})").ReturnValue(), "true");
	EXPECT_TRUE(Engine.Get().StepFramesUntil([]() { return !UNorvoHeadlessFunctionLibrary::IsInPlayInEditor(); }));
}

TEST_F(FHeadlessRemoteControlTest, RecordAnswersWhetherTheRecorderStartedOrStoppedATake)
{
	EXPECT_EQ(Engine.CallLibrary("SetRecord", R"({"Record": false})").ReturnValue(), "false") << "no take runs";
	// The recorder may or may not start here. The test only requires IsRecording to agree, and
	// checks toggling only when a take started.
	const std::string Started = Engine.CallLibrary("SetRecord", R"({"Record": true})").ReturnValue();
	EXPECT_EQ(Engine.CallLibrary("IsRecording").ReturnValue(), Started) << "the answer is the recorder's";
	if (Started == "true")
	{
		EXPECT_EQ(Engine.CallLibrary("SetRecord", R"({"Record": true})").ReturnValue(), "false") << "a take runs already";
		EXPECT_EQ(Engine.CallLibrary("SetRecord", R"({"Record": false})").ReturnValue(), "true");
	}
}

TEST_F(FHeadlessRemoteControlTest, CallsThatCannotRunAreRefusedWithTheEnginesErrors)
{
	struct FBadCall
	{
		std::string Body;
		int Status;
	};
	// Unknown objects or functions give 404. Wrong parameter types, a misspelled parameter name, a
	// non-JSON body and an empty body give 400. Each reply must carry an errorMessage.
	const FBadCall Cases[] = {
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NoSuchLibrary", "functionName": "GetEngineStatus"})", 404},
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary", "functionName": "NoSuchFunction"})", 404},
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary", "functionName": "TriggerBluePrint", "parameters": {"Value": "three"}})", 400},
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary", "functionName": "SetPlay", "parameters": {"Play": 1}})", 400},
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary", "functionName": "ConfigureSocket", "parameters": {"Port": 1.5}})", 400},
		{R"({"objectPath": "/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary", "functionName": "PrintToLog", "parameters": {"Mesage": "x"}})", 400},
		{"objectPath=/Script/NorvoHeadless", 400},
		{"", 400},
	};
	for (const FBadCall& Case : Cases)
	{
		const FRemoteControlAnswer Answer = Engine.Put(Case.Body);
		EXPECT_EQ(Answer.Status, Case.Status) << Case.Body << " -> " << Answer.Body;
		EXPECT_NE(Answer.Body.find("errorMessage"), std::string::npos) << Case.Body;
	}
	// The engine still answers afterwards.
	EXPECT_EQ(Engine.CallLibrary("IsRecording").ReturnValue(), "false");
}

TEST(HeadlessRemoteControlInGame, EditorBoundFunctionsGiveTheirGameAnswerWithoutTheEditorModule)
{
	// Game mode with no address, so the client targets 127.0.0.1.
	FHeadlessEngine Engine {FHeadlessEngineOptions {true}};
	ASSERT_TRUE(Engine.IsRunning());
	const FLibraryCall Calls[] = {
		{"IsInPlayInEditor", "", "false"},
		// Nothing is done in a game, and the answers say so.
		{"SetPlay", R"({"Play": true})", "false"},
		{"OpenTakeRecorder", "", "false"},
		{"ResetTakeRecorder", "", "false"},
		{"SetPersistentLevel", R"({"Map": "Other.umap"})", "true"},
	};
	for (const FLibraryCall& Call : Calls)
	{
		// The expected texts are single JSON tokens, so they are compared without Condensed.
		EXPECT_EQ(Engine.CallLibrary(Call.Function, Call.Parameters).ReturnValue(), Call.ReturnValue) << Call.Function;
	}
	// The editor module must never have been loaded, so these answers came from the game path.
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("NorvoVirtualProductionEditor")));
}
