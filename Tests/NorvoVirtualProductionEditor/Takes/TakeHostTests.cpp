#include "ExampleEngineTestSupport.h"
#include "TestHostProcess.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The example project as a user starts it, in real host processes: a take running when the engine is told to stop,
// two editors recording takes of one project, and the example with its simulated devices, alone and as a stage.

using namespace NorvoExampleTest;

namespace
{
	struct FTakeExitCase
	{
		const char* Name;
		/** The signal that stops the host; 0 for the exit command. */
		int Signal;
	};

	void PrintTo(const FTakeExitCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class TakeAtExit : public ::testing::TestWithParam<FTakeExitCase>
	{
	};

	/** The stage's camera goes into the Take Recorder and a take starts, as the README's take command does. */
	const std::string StartTakeCommands = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, StandIn.AfterFrames 30 ke Default__NorvoFunctionLibrary StartNorvoRecorder";

	bool Mentions(const FTestHostProcess& Host, const std::string& Line)
	{
		return Host.Output().find(Line) != std::string::npos;
	}
}

TEST_P(TakeAtExit, AnOrderlyExitStopsTheRunningTakeAndSavesItFirst)
{
	const FTakeExitCase& Case = GetParam();
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::string Commands = Case.Signal ? StartTakeCommands : StartTakeCommands + ", StandIn.AfterFrames 60 exit";
	FTestHostProcess Host(EDITOR_HOST_PATH, {ProjectFile, "-ExecCmds=" + Commands, "-multihome=" + FTestHostProcess::MakeLoopbackAddress()}, Temp / "host.txt");
	ASSERT_TRUE(Host.IsRunning());
	if (Case.Signal)
	{
		// Once the Take Recorder records the take's frames.
		ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Mentions(Host, "LogTakeRecorder: Recording "); }, 90.0)) << Host.Output();
		Host.Signal(Case.Signal);
	}
	ASSERT_EQ(Host.WaitForExit(90.0), 0) << Host.Output();

	const std::string Output = Host.Output();
	const size_t Warned = Output.find("LogNorvoVirtualProduction: Warning: The engine is exiting while the take ");
	ASSERT_NE(Warned, std::string::npos) << Output;
	const std::string Saved = SavedTakeOf(Output.substr(Warned));
	ASSERT_FALSE(Saved.empty()) << Output;
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ProjectFile).parent_path() / "Content" / Saved)) << Saved;
	// Saved before the Take Recorder's module goes, which would have thrown the take away.
	EXPECT_EQ(Output.find("cancelled; its sequence is removed"), std::string::npos) << Output;
	EXPECT_LT(Warned, Output.find("Module 'NorvoVirtualProductionEditor' shut down")) << Output;
}

INSTANTIATE_TEST_SUITE_P(Stops, TakeAtExit,
	::testing::Values(
		FTakeExitCase {"Interrupted", SIGINT},
		FTakeExitCase {"Terminated", SIGTERM},
		FTakeExitCase {"ExitCommand", 0}),
	[](const ::testing::TestParamInfo<FTakeExitCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	/** Calls a switch of the headless library (SetRecord, SetPlay) on the host at Address through Remote Control; its
	 * answer, or false. */
	bool CallHeadlessSwitch(const std::string& Address, const std::string& Function, const std::string& Parameter, bool bValue)
	{
		httplib::Client Client(Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Result = Client.Put("/remote/object/call",
			R"({"objectPath":"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary","functionName":")" + Function
				+ R"(","parameters":{")" + Parameter + R"(":)" + (bValue ? "true" : "false") + "}}",
			"application/json");
		return Result && Result->status == 200 && Result->body.find(R"("ReturnValue": true)") != std::string::npos;
	}

	bool SetRecordOn(const std::string& Address, bool bRecord)
	{
		return CallHeadlessSwitch(Address, "SetRecord", "Record", bRecord);
	}
}

TEST(TakesOfTwoEditors, ATakeSavedByAnotherEditorOfTheProjectIsNeitherNumberedAgainNorOverwritten)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::string Content = (std::filesystem::path(ProjectFile).parent_path() / "Content").string();
	const std::string FirstAddress = FTestHostProcess::MakeLoopbackAddress();
	const std::string SecondAddress = FTestHostProcess::MakeLoopbackAddress();
	FTestHostProcess First(EDITOR_HOST_PATH, {ProjectFile, "-ExecCmds=" + StartTakeCommands + ", StandIn.AfterFrames 60 ke Default__NorvoFunctionLibrary StopNorvoRecorder", "-multihome=" + FirstAddress}, Temp / "first.txt");
	FTestHostProcess Second(EDITOR_HOST_PATH, {ProjectFile, "-ExecCmds=ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder", "-multihome=" + SecondAddress}, Temp / "second.txt");
	ASSERT_TRUE(First.IsRunning() && Second.IsRunning());

	// The first editor saves its take while the second runs, which scanned the project before that take existed.
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return !SavedTakeOf(First.Output()).empty(); }, 90.0)) << First.Output();
	const std::string FirstTake = SavedTakeOf(First.Output());
	const std::string FirstBytes = FTestHostProcess::ReadFile(Content + "/" + FirstTake);
	ASSERT_FALSE(FirstBytes.empty()) << FirstTake;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Mentions(Second, "Take Recorder reset with") && Mentions(Second, "Web Remote Control server listening on " + SecondAddress); }, 90.0)) << Second.Output();
	EXPECT_TRUE(Mentions(First, "is in use") || Mentions(Second, "is in use")) << "the editor that started second is warned";

	// The second editor records a take of the same slate.
	ASSERT_TRUE(SetRecordOn(SecondAddress, true)) << Second.Output();
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Mentions(Second, "LogTakeRecorder: Recording "); }, 60.0)) << Second.Output();
	ASSERT_TRUE(SetRecordOn(SecondAddress, false)) << Second.Output();
	const std::string SecondTake = SavedTakeOf(Second.Output());

	// Its take has the next number: slate_take_timecode, the take one past the first editor's.
	const std::regex TakeName(R"(Takes/[^/]+/(.+)_(\d+)_\d{2}-\d{2}-\d{2}-\d{2}\.uasset)");
	std::smatch FirstName;
	std::smatch SecondName;
	ASSERT_TRUE(std::regex_match(FirstTake, FirstName, TakeName)) << FirstTake;
	ASSERT_TRUE(std::regex_match(SecondTake, SecondName, TakeName)) << SecondTake << "\n" << Second.Output();
	EXPECT_EQ(SecondName[1].str(), FirstName[1].str());
	EXPECT_EQ(std::stoi(SecondName[2].str()), std::stoi(FirstName[2].str()) + 1);
	EXPECT_TRUE(std::filesystem::exists(Content + "/" + SecondTake));
	EXPECT_EQ(FTestHostProcess::ReadFile(Content + "/" + FirstTake), FirstBytes) << "the first editor's take is as it saved it";
	First.Signal(SIGTERM);
	Second.Signal(SIGTERM);
	EXPECT_EQ(First.WaitForExit(60.0), 0) << First.Output();
	EXPECT_EQ(Second.WaitForExit(60.0), 0) << Second.Output();
}

namespace
{
	/** Adds a line to the running take's metadata on the host at Address, through Remote Control. */
	bool AddTakeMetaDataOn(const std::string& Address, const std::string& Data)
	{
		httplib::Client Client(Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Result = Client.Put("/remote/object/call",
			R"({"objectPath":"/Script/NorvoVirtualProduction.Default__NorvoFunctionLibrary","functionName":"AddTakeMetaData","parameters":{"CameraName":"","Data":")" + Data + R"("}})",
			"application/json");
		return Result && Result->status == 200;
	}

	/** Runs Call on each address at once, from a thread each; whether every call answered true. */
	bool OnBothAtOnce(const std::string& First, const std::string& Second, const std::function<bool(const std::string&)>& Call)
	{
		std::promise<void> Go;
		std::shared_future<void> Started = Go.get_future().share();
		auto Run = [&Call, Started](const std::string& Address) { Started.wait(); return Call(Address); };
		std::future<bool> FirstAnswer = std::async(std::launch::async, Run, First);
		std::future<bool> SecondAnswer = std::async(std::launch::async, Run, Second);
		Go.set_value();
		const bool bFirst = FirstAnswer.get();
		return SecondAnswer.get() && bFirst;
	}

	/** The engine's timecode at Address in seconds of the day (its labels are a frame a second here); -1 without an answer. */
	int32 TimecodeSecondsOn(const std::string& Address)
	{
		httplib::Client Client(Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Result = Client.Put("/remote/object/call",
			R"({"objectPath":"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary","functionName":"GetTimeCode"})", "application/json");
		std::smatch Fields;
		if (!Result || Result->status != 200
			|| !std::regex_search(Result->body, Fields, std::regex(R"("Hours":\s*(\d+),\s*"Minutes":\s*(\d+),\s*"Seconds":\s*(\d+))")))
		{
			return -1;
		}
		return std::stoi(Fields[1].str()) * 3600 + std::stoi(Fields[2].str()) * 60 + std::stoi(Fields[3].str());
	}

	constexpr int32 SecondsADay = 24 * 3600;

	/** Whether a timecode of Seconds (of the day) has reached Label, across midnight too. */
	bool HasReached(int32 Seconds, int32 Label)
	{
		return Seconds >= 0 && (Seconds - Label + SecondsADay) % SecondsADay < SecondsADay / 2;
	}

	/** The later of two timecodes (seconds of the day), across midnight too. */
	int32 LaterOf(int32 First, int32 Second)
	{
		return HasReached(First, Second) ? First : Second;
	}

	/** A saved take's name without the number a name taken got ("_2"): its timecode is its last part otherwise. */
	std::string NameBeforeNumber(const std::string& Name)
	{
		return std::regex_replace(Name, std::regex(R"(_\d+$)"), "");
	}
}

// Two editors of one project (or two engines on one take drive) record takes of the same slate and number, started and
// stopped at the same moment: takes that start on the same timecode frame get the same name, and both engines save it
// at once. Every take either engine says it saved is on disk, as that engine saved it, with its own metadata file.
TEST(TakesOfTwoEditors, TakesBothSaveUnderOneNameAtOnceAreBothKeptEachWithItsOwnMetadata)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::filesystem::path Content = std::filesystem::path(ProjectFile).parent_path() / "Content";
	// A timecode of one frame a second, in artist mode (the frame rate not locked to the timecode's): takes started at
	// the same moment start on one timecode frame, however busy the machine keeps one engine from the other for a
	// moment (at 25 frames a second they meet only now and then).
	const std::filesystem::path EngineIni = std::filesystem::path(ProjectFile).parent_path() / "Config" / "DefaultEngine.ini";
	const std::string EngineSettings = std::regex_replace(FTestHostProcess::ReadFile(EngineIni.string()), std::regex(R"(DefaultTimecodeFrameRate=\([^)]*\))"),
		"DefaultTimecodeFrameRate=(Numerator=1,Denominator=1)");
	ASSERT_NE(EngineSettings.find("DefaultTimecodeFrameRate=(Numerator=1,Denominator=1)"), std::string::npos);
	std::ofstream(EngineIni, std::ios::trunc) << EngineSettings;
	std::ofstream(std::filesystem::path(ProjectFile).parent_path() / "Config" / "DefaultGame.ini", std::ios::app)
		<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbArtistMode=True\n";
	const std::string Addresses[2] = {FTestHostProcess::MakeLoopbackAddress(), FTestHostProcess::MakeLoopbackAddress()};
	const char* const Marks[2] = {"saved by engine A", "saved by engine B"};
	std::unique_ptr<FTestHostProcess> Hosts[2];
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Hosts[Index] = std::make_unique<FTestHostProcess>(EDITOR_HOST_PATH,
			std::vector<std::string>{ProjectFile, "-ExecCmds=ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder", "-multihome=" + Addresses[Index]},
			Temp / ("host" + std::to_string(Index) + ".txt"));
		ASSERT_TRUE(Hosts[Index]->IsRunning());
	}
	for (int32 Index = 0; Index < 2; ++Index)
	{
		ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Mentions(*Hosts[Index], "Take Recorder reset with") && Mentions(*Hosts[Index], "Web Remote Control server listening on " + Addresses[Index]); }, 120.0))
			<< Hosts[Index]->Output();
	}

	// The HTTP client library makes its parsers once, at its first request: made here, before two threads send at once.
	httplib::Client Warm(Addresses[0], 30010);
	ASSERT_TRUE(Warm.Get("/remote/info"));

	// Each engine's clock counts its own frames, so a loaded machine may set one a few seconds behind the other: each
	// engine starts its take when its own timecode shows a label neither showed yet, and the two takes start on one
	// timecode frame. Rounds go on until the names met a few times; the stops are sent at once.
	constexpr int32 MaxRounds = 30;
	constexpr int32 EnoughMeetings = 3;
	int32 Meetings = 0;
	int32 Rounds = 0;
	for (; Rounds < MaxRounds && Meetings < EnoughMeetings; ++Rounds)
	{
		const int32 Now[2] = {TimecodeSecondsOn(Addresses[0]), TimecodeSecondsOn(Addresses[1])};
		ASSERT_TRUE(Now[0] >= 0 && Now[1] >= 0) << Hosts[0]->Output() << Hosts[1]->Output();
		const int32 Label = (LaterOf(Now[0], Now[1]) + 1) % SecondsADay;
		ASSERT_TRUE(OnBothAtOnce(Addresses[0], Addresses[1], [Label](const std::string& Address) {
			return FTestHostProcess::WaitFor([&]() { return HasReached(TimecodeSecondsOn(Address), Label); }, 60.0) && SetRecordOn(Address, true);
		})) << Hosts[0]->Output() << Hosts[1]->Output();
		for (int32 Index = 0; Index < 2; ++Index)
		{
			ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return CountOf(Hosts[Index]->Output(), "LogTakeRecorder: Recording ") == (size_t)Rounds + 1; }, 60.0)) << Hosts[Index]->Output();
			ASSERT_TRUE(AddTakeMetaDataOn(Addresses[Index], Marks[Index]));
		}
		ASSERT_TRUE(OnBothAtOnce(Addresses[0], Addresses[1], [](const std::string& Address) { return SetRecordOn(Address, false); })) << Hosts[0]->Output() << Hosts[1]->Output();
		const std::vector<std::string> First = SavedTakesOf(Hosts[0]->Output());
		const std::vector<std::string> Second = SavedTakesOf(Hosts[1]->Output());
		ASSERT_EQ(First.size(), (size_t)Rounds + 1) << Hosts[0]->Output();
		ASSERT_EQ(Second.size(), (size_t)Rounds + 1) << Hosts[1]->Output();
		Meetings += NameBeforeNumber(std::filesystem::path(First.back()).stem().string()) == NameBeforeNumber(std::filesystem::path(Second.back()).stem().string()) ? 1 : 0;
	}
	const auto Listed = [](const std::vector<std::string>& Takes) {
		std::string Text;
		for (const std::string& Take : Takes)
		{
			Text += "  " + Take + "\n";
		}
		return Text;
	};
	EXPECT_GT(Meetings, 0) << "no two takes of the " << Rounds << " rounds met on one name: nothing was judged\n"
		<< Listed(SavedTakesOf(Hosts[0]->Output())) << Listed(SavedTakesOf(Hosts[1]->Output()));

	std::set<std::string> Names;
	for (int32 Index = 0; Index < 2; ++Index)
	{
		for (const std::string& Take : SavedTakesOf(Hosts[Index]->Output()))
		{
			SCOPED_TRACE(Take);
			EXPECT_TRUE(Names.insert(Take).second) << "both engines said they saved " << Take;
			const std::filesystem::path File = Content / Take;
			const std::string Bytes = FTestHostProcess::ReadFile(File.string());
			EXPECT_NE(Bytes.find(Marks[Index]), std::string::npos) << "the take on disk is its engine's";
			EXPECT_EQ(Bytes.find(Marks[1 - Index]), std::string::npos) << "the take on disk is not the other engine's";
			// Its metadata file, "<camera>_<take>.txt", says what its engine recorded.
			std::vector<std::string> Metadata;
			for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(File.parent_path()))
			{
				const std::string Name = Entry.path().filename().string();
				const std::string Suffix = "_" + File.stem().string() + ".txt";
				if (Name.size() > Suffix.size() && Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0 && Name.find('_') == Name.size() - Suffix.size())
				{
					Metadata.push_back(FTestHostProcess::ReadFile(Entry.path().string()));
				}
			}
			ASSERT_EQ(Metadata.size(), 1u);
			EXPECT_NE(Metadata[0].find(std::string("\r\n") + Marks[Index] + "\r\n"), std::string::npos) << Metadata[0];
			EXPECT_EQ(Metadata[0].find(Marks[1 - Index]), std::string::npos) << Metadata[0];
		}
	}
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Hosts[Index]->Signal(SIGTERM);
		EXPECT_EQ(Hosts[Index]->WaitForExit(60.0), 0) << Hosts[Index]->Output();
	}
}

namespace
{
	const char* const GreenLights[] = {"Tracking light green", "Lens light green", "Video light green"};

	bool ShowsGreenLights(const FExampleEngine& Engine)
	{
		return Engine.Mentions(GreenLights[0]) && Engine.Mentions(GreenLights[1]) && Engine.Mentions(GreenLights[2]);
	}

	/** The engine's sync light as its headless status answers it over Remote Control (1 green, 0 yellow, -1 red), or a
	 * text saying why there is none. */
	std::string SyncLightOf(const std::string& Address)
	{
		httplib::Client Client(Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Result = Client.Put("/remote/object/call",
			R"({"objectPath":"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary","functionName":"GetEngineStatus"})", "application/json");
		std::smatch Sync;
		if (!Result || Result->status != 200 || !std::regex_search(Result->body, Sync, std::regex(R"("sync":\s*(-?\d+))")))
		{
			return "no answer: " + (Result ? Result->body : std::string("no connection"));
		}
		return Sync[1].str();
	}

	/**
	 * Runs ./sync.sh on the engine as the README has the operator run it; its output once it ended, or why it failed.
	 * Its success is the stage's: the engine's sync light is green when it ends.
	 */
	::testing::AssertionResult SynchronizeTimecode(const FExampleEngine& Engine, const std::string& OutputPrefix)
	{
		FTestHostProcess Sync("/bin/bash", {NORVO_SYNC_SCRIPT, Engine.Address}, OutputPrefix + "-sync.txt");
		const int ExitCode = Sync.WaitForExit(120.0);
		if (ExitCode != 0)
		{
			return ::testing::AssertionFailure() << "sync.sh ended with " << ExitCode << ":\n" << Sync.Output();
		}
		const std::string SyncLight = SyncLightOf(Engine.Address);
		if (SyncLight != "1" || Sync.Output().find("Synchronized: the sync light is green.") == std::string::npos)
		{
			return ::testing::AssertionFailure() << "sync.sh succeeded while the engine's sync light is " << SyncLight << ":\n" << Sync.Output();
		}
		return ::testing::AssertionSuccess() << Sync.Output();
	}
}

// The example as shipped, started as ./run.sh starts it: its Config/Simulators.ini's Kynmar (moved to the host's own
// loopback address, as ./stage.sh moves a follower's) and capture cards, its layout, preset and map, the staged plugin;
// then ./sync.sh synchronizes its timecode as the operator would, and the sync light turns green too.
TEST(ExampleWithItsSimulators, StartsWithoutErrorsTheLightsGoGreenTheFillOutputCapturesAndATakeIsSaved)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFile, Devices));
	FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
	const std::string Commands = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, StandIn.AfterFrames 60 ke Default__NorvoFunctionLibrary StartNorvoRecorder, "
		"StandIn.AfterFrames 120 ke Default__NorvoFunctionLibrary StopNorvoRecorder";
	ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, Commands, Temp / "engine"));
	FTestHostProcess& Host = *Engine.Host;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return ShowsGreenLights(Engine); }, 120.0)) << Host.Output();
	// Genlock locked; the timecode synchronisation waits for the operator's choice of sources, which sync.sh makes.
	EXPECT_TRUE(Engine.Mentions("Sync light yellow: Not all sources synchronized")) << Host.Output();
	ASSERT_TRUE(SynchronizeTimecode(Engine, Temp / "engine")) << Host.Output();
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Engine.Mentions("Take saved to ") && Engine.Mentions("Sync light green"); }, 120.0)) << Host.Output();
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();

	const std::string Output = Host.Output();
	EXPECT_EQ(Output.find(": Error: "), std::string::npos) << Output;
	EXPECT_TRUE(Mentions(Host, "Video output Default capturing")) << Output;
	EXPECT_TRUE(Mentions(Host, "genlock synchronized at 1080p25")) << Output;
	const std::string Saved = SavedTakeOf(Output);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ProjectFile).parent_path() / "Content" / Saved)) << Saved;
}

// The example started without its Kynmar, whose tracking therefore never comes up: ./sync.sh says which light it waited
// for and what that light says, rather than wait in silence and fail later with the synchronizer's state.
TEST(ExampleWithItsSimulators, SyncNamesTheLightItWaitedForAndItsTextWhenTrackingNeverComesUp)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::string Address = FTestHostProcess::MakeLoopbackAddress();
	FTestHostProcess Host(EDITOR_HOST_PATH, {ProjectFile, "-multihome=" + Address}, Temp / "host.txt");
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Mentions(Host, "Tracking light red: "); }, 120.0)) << Host.Output();

	FTestHostProcess Sync("/usr/bin/env", {"NORVO_SYNC_LIGHT_WAIT=15", "/bin/bash", NORVO_SYNC_SCRIPT, Address}, Temp / "sync.txt");
	ASSERT_EQ(Sync.WaitForExit(120.0), 1) << Sync.Output();
	const std::string Output = Host.Output();
	const std::string LightLine = "Tracking light red: ";
	const size_t Last = Output.rfind(LightLine);
	const std::string Text = Output.substr(Last + LightLine.size(), Output.find('\n', Last) - Last - LightLine.size());
	EXPECT_NE(Sync.Output().find("Waiting for the tracking light to turn green: it is red"), std::string::npos) << Sync.Output();
	EXPECT_NE(Sync.Output().find("The tracking light of the engine at " + Address + " did not turn green within 15 seconds: it is red, \"" + Text + "\""), std::string::npos)
		<< Sync.Output() << "\nthe engine's light says: " << Text;
	Host.Signal(SIGTERM);
	EXPECT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();
}

// The operator's first act on a stage: save its map. The saved camera holds its subject from the start of the next
// session, so nothing hands it one again; its timecode still synchronizes there as on the map as shipped.
TEST(ExampleWithItsSimulators, AMapSavedInOneSessionSynchronizesInTheNext)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::filesystem::path Map = std::filesystem::path(ProjectFile).parent_path() / "Content" / "Maps" / "Stage.umap";
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFile, Devices));
	{
		FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
		ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, "stat none", Temp / "first"));
		ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return ShowsGreenLights(Engine); }, 120.0)) << Engine.Host->Output();
		// As the editor's save does, through Remote Control.
		httplib::Client Client(Engine.Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Saved = Client.Put("/remote/object/call",
			R"({"objectPath":"/Script/EditorScriptingUtilities.Default__EditorAssetLibrary","functionName":"SaveAsset","parameters":{"AssetToSave":"/Game/Maps/Stage","bOnlyIfIsDirty":false}})",
			"application/json");
		ASSERT_TRUE(Saved && Saved->status == 200 && Saved->body.find(R"("ReturnValue": true)") != std::string::npos) << (Saved ? Saved->body : "no answer");
		Engine.Host->Signal(SIGINT);
		ASSERT_EQ(Engine.Host->WaitForExit(60.0), 0) << Engine.Host->Output();
	}
	ASSERT_NE(FTestHostProcess::ReadFile(Map.string()).find(R"(Subject=(Name="Kynmar1"))"), std::string::npos) << "the saved camera holds its subject";

	FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
	ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, "stat none", Temp / "second"));
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return ShowsGreenLights(Engine) && Engine.Mentions("Sync light yellow: Not all sources synchronized"); }, 120.0)) << Engine.Host->Output();
	ASSERT_TRUE(SynchronizeTimecode(Engine, Temp / "second")) << Engine.Host->Output();
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Engine.Mentions("Sync light green"); }, 60.0)) << Engine.Host->Output();
	Engine.Host->Signal(SIGINT);
	ASSERT_EQ(Engine.Host->WaitForExit(60.0), 0) << Engine.Host->Output();
	EXPECT_EQ(Engine.Host->Output().find(": Error: "), std::string::npos) << Engine.Host->Output();
}

namespace
{
	/** Adds to a project's game configuration the multi-engine settings ./stage.sh gives its master or a follower. */
	void AddStageSettings(const std::string& ProjectFile, bool bMaster, const std::vector<std::string>& OtherAddresses)
	{
		std::ofstream Config(std::filesystem::path(ProjectFile).parent_path() / "Config" / "DefaultGame.ini", std::ios::app);
		Config << "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=False\n";
		Config << "bMultiEngineMaster=" << (bMaster ? "True" : "False") << "\n";
		if (bMaster)
		{
			Config << "bShouldBroadcastPIE=True\nbShouldBroadcastRecord=True\nbEnableRemote=True\n";
		}
		for (const std::string& Other : OtherAddresses)
		{
			Config << "+OtherMultiEngineIps=" << Other << "\n";
		}
	}

	/** What the host wrote after the first line that holds Line, or nothing when no line holds it. */
	std::string OutputAfter(const FExampleEngine& Engine, const std::string& Line)
	{
		const std::string Output = Engine.Host->Output();
		const size_t At = Output.find(Line);
		return At == std::string::npos ? std::string() : Output.substr(At);
	}

	/** A project's timecode rate (its engine configuration's DefaultTimecodeFrameRate), as a fraction of frames a second. */
	struct FTimecodeRate
	{
		long long Numerator = 0;
		long long Denominator = 1;

		/** The frames a second its timecodes count: the rate itself, when it is a whole number; 0 otherwise. */
		long long FramesPerSecond() const
		{
			return Numerator > 0 && Denominator > 0 && Numerator % Denominator == 0 ? Numerator / Denominator : 0;
		}

		long long FramesPerDay() const
		{
			return 86400LL * FramesPerSecond();
		}

		/** How many frames Milliseconds of the machine's clock span, rounded up. */
		long long FramesSpanning(long long Milliseconds) const
		{
			return (Milliseconds * Numerator + 1000 * Denominator - 1) / (1000 * Denominator);
		}
	};

	FTimecodeRate ReadTimecodeRate(const std::string& ProjectFile)
	{
		FTimecodeRate Rate;
		const std::string Text = FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Config" / "DefaultEngine.ini").string());
		std::smatch Fields;
		if (std::regex_search(Text, Fields, std::regex(R"(\nDefaultTimecodeFrameRate=\(Numerator=(\d+),Denominator=(\d+)\))")))
		{
			Rate.Numerator = std::stoll(Fields[1].str());
			Rate.Denominator = std::stoll(Fields[2].str());
		}
		return Rate;
	}

	/** The frame of the day a timecode names ("hh:mm:ss:ff", or "hh-mm-ss-ff" as a saved take's name has it); -1 for none. */
	long long FrameOfDay(const std::string& Timecode, const FTimecodeRate& Rate)
	{
		std::smatch Fields;
		if (!std::regex_match(Timecode, Fields, std::regex(R"((\d\d)[-:](\d\d)[-:](\d\d)[-:](\d\d))")))
		{
			return -1;
		}
		return ((std::stoll(Fields[1].str()) * 60 + std::stoll(Fields[2].str())) * 60 + std::stoll(Fields[3].str())) * Rate.FramesPerSecond() + std::stoll(Fields[4].str());
	}

	/** How many frames Later comes after Earlier (negative when before it), the short way round midnight. */
	long long FramesAfter(long long Earlier, long long Later, const FTimecodeRate& Rate)
	{
		const long long FramesPerDay = Rate.FramesPerDay();
		const long long Onwards = ((Later - Earlier) % FramesPerDay + FramesPerDay) % FramesPerDay;
		return Onwards <= FramesPerDay / 2 ? Onwards : Onwards - FramesPerDay;
	}

	/**
	 * The engines' timecodes at one moment, as frames of the day: each engine's multi-engine server answers the question
	 * a Kynmar's jam asks ("NVPS1 timecode?"); -1 for an engine that did not answer within a second.
	 */
	std::vector<long long> AskTimecodes(const std::vector<std::string>& Addresses, const FTimecodeRate& Rate)
	{
		std::vector<int> Sockets;
		for (const std::string& Address : Addresses)
		{
			const int Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
			sockaddr_in Server {};
			Server.sin_family = AF_INET;
			Server.sin_port = htons(10001);
			static const char Question[] = "NVPS1 timecode?";
			if (Socket >= 0 && inet_pton(AF_INET, Address.c_str(), &Server.sin_addr) == 1 && connect(Socket, reinterpret_cast<sockaddr*>(&Server), sizeof(Server)) == 0)
			{
				(void)!send(Socket, Question, sizeof(Question) - 1, 0);
			}
			Sockets.push_back(Socket);
		}
		std::vector<long long> Frames;
		for (const int Socket : Sockets)
		{
			long long Frame = -1;
			pollfd Answerable {Socket, POLLIN, 0};
			char Answer[128];
			std::smatch Fields;
			if (Socket >= 0 && poll(&Answerable, 1, 1000) == 1)
			{
				const ssize_t Received = recv(Socket, Answer, sizeof(Answer), 0);
				const std::string Text(Answer, Received > 0 ? static_cast<size_t>(Received) : 0);
				if (std::regex_search(Text, Fields, std::regex(R"(^NVPS1 timecode (\d\d:\d\d:\d\d:\d\d) )")))
				{
					Frame = FrameOfDay(Fields[1].str(), Rate);
				}
			}
			if (Socket >= 0)
			{
				close(Socket);
			}
			Frames.push_back(Frame);
		}
		return Frames;
	}

	/** Whether every engine answered, and all within a frame of one another. */
	bool AreWithinAFrame(const std::vector<long long>& Frames, const FTimecodeRate& Rate)
	{
		for (const long long Frame : Frames)
		{
			for (const long long Other : Frames)
			{
				if (Frame < 0 || Other < 0 || std::llabs(FramesAfter(Frame, Other, Rate)) > 1)
				{
					return false;
				}
			}
		}
		return true;
	}

	/**
	 * Asks the engines for their timecodes at one moment (AskTimecodes), again and again on a thread of its own until
	 * stopped, and keeps for each engine the most frames it answered apart from the first engine's answer, the master's.
	 * An engine whose frames or timecode sources fall behind runs on an older timecode for a while: what it answers
	 * then shows how far behind, independently of when its take starts.
	 */
	class FTimecodeSpreadWatch
	{
	public:
		FTimecodeSpreadWatch(const std::vector<std::string>& Addresses, const FTimecodeRate& Rate)
			: MostApart(Addresses.size(), 0)
			, Thread([this, Addresses, Rate]() { Watch(Addresses, Rate); })
		{
		}

		~FTimecodeSpreadWatch()
		{
			Stop();
		}

		/** Stops asking; for each engine, the most frames it answered apart from the master. */
		std::vector<long long> Stop()
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				bStopped = true;
			}
			Stopping.notify_all();
			if (Thread.joinable())
			{
				Thread.join();
			}
			return MostApart;
		}

	private:
		void Watch(const std::vector<std::string>& Addresses, const FTimecodeRate& Rate)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			while (!bStopped)
			{
				Lock.unlock();
				const std::vector<long long> Frames = AskTimecodes(Addresses, Rate);
				for (size_t Index = 1; Index < Frames.size(); ++Index)
				{
					if (Frames[0] >= 0 && Frames[Index] >= 0)
					{
						MostApart[Index] = std::max(MostApart[Index], std::llabs(FramesAfter(Frames[0], Frames[Index], Rate)));
					}
				}
				Lock.lock();
				// About twice a frame: often enough to see an engine fall behind, seldom enough to cost it nothing.
				Stopping.wait_for(Lock, std::chrono::milliseconds(20), [this]() { return bStopped; });
			}
		}

		std::mutex Mutex;
		std::condition_variable Stopping;
		bool bStopped = false;
		/** Written by the thread alone, read once it ended. */
		std::vector<long long> MostApart;
		/** Last, so that it starts once the rest is made. */
		std::thread Thread;
	};

	/** A saved take's start, as frames of the day: where its recorders started (its name's timecode) and its first frame. */
	struct FTakeStart
	{
		long long Named = -1;
		long long TimecodeIn = -1;
	};

	FTakeStart ReadTakeStart(const std::string& ProjectFile, const std::string& SavedTake, const FTimecodeRate& Rate)
	{
		FTakeStart Start;
		std::smatch Named;
		if (std::regex_search(SavedTake, Named, std::regex(R"(_(\d\d-\d\d-\d\d-\d\d)(_\d+)?\.uasset$)")))
		{
			Start.Named = FrameOfDay(Named[1].str(), Rate);
		}
		const std::string Text = FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Content" / SavedTake).string());
		std::smatch TimecodeIn;
		if (std::regex_search(Text, TimecodeIn, std::regex(R"re(TakeMetaData_TimecodeIn="([^"]*)")re")))
		{
			Start.TimecodeIn = FrameOfDay(TimecodeIn[1].str(), Rate);
		}
		return Start;
	}

	/** The lines of an engine's log file (with their times and frames) that tell where its take started. */
	std::string TakeStartLines(const FExampleEngine& Engine, const std::string& ProjectFile)
	{
		std::istringstream Output(FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Saved" / "Logs" / "Stage.log").string()));
		std::string Lines = "--- " + Engine.Address + "\n";
		for (std::string Line; std::getline(Output, Line);)
		{
			if (Line.find("Initiated record at") != std::string::npos || Line.find("Stored start timecode") != std::string::npos
				|| Line.find("LogTakeRecorder: Recording ") != std::string::npos)
			{
				Lines += Line + "\n";
			}
		}
		return Lines;
	}

	/**
	 * When an engine wrote each line of its log file that holds Line, by the machine's clock, in milliseconds (the log's
	 * local time read as if it were UTC: only differences are used).
	 */
	std::vector<long long> LogLineTimes(const std::string& ProjectFile, const std::string& Line)
	{
		std::vector<long long> Times;
		std::istringstream Output(FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Saved" / "Logs" / "Stage.log").string()));
		const std::regex Stamp(R"(^\[(\d{4})\.(\d\d)\.(\d\d)-(\d\d)\.(\d\d)\.(\d\d):(\d{3})\])");
		for (std::string Written; std::getline(Output, Written);)
		{
			std::smatch Fields;
			if (Written.find(Line) == std::string::npos || !std::regex_search(Written, Fields, Stamp))
			{
				continue;
			}
			std::tm Time {};
			Time.tm_year = std::stoi(Fields[1].str()) - 1900;
			Time.tm_mon = std::stoi(Fields[2].str()) - 1;
			Time.tm_mday = std::stoi(Fields[3].str());
			Time.tm_hour = std::stoi(Fields[4].str());
			Time.tm_min = std::stoi(Fields[5].str());
			Time.tm_sec = std::stoi(Fields[6].str());
			Times.push_back((long long)timegm(&Time) * 1000 + std::stoll(Fields[7].str()));
		}
		return Times;
	}

	/** Since play ended the outputs run again and the video light, if it changed, is green again. */
	bool OutputsRestartedAfterPlay(const FExampleEngine& Engine)
	{
		const std::string After = OutputAfter(Engine, "LogPlayLevel: Display: Play in editor ended.");
		const size_t LastVideoLight = After.rfind("Video light ");
		return After.find("Video output Default capturing.") != std::string::npos
			&& (LastVideoLight == std::string::npos || After.compare(LastVideoLight, 17, "Video light green") == 0);
	}
}

// A stage of three engines, each on its own copy of the example and its own loopback address with its simulators,
// set up as ./stage.sh sets them up and synchronized by ./sync.sh: the master broadcasts play and record, the
// followers follow it, and each follower's take starts as many frames after the master's as its command took to come.
TEST(ExampleWithItsSimulators, AStageOfThreeEnginesPlaysRecordsAndSavesATakeOnEveryEngine)
{
	FTestTempDirectory Temp;
	FExampleEngine Engines[3];
	std::vector<std::string> Addresses;
	while (Addresses.size() < 3)
	{
		const std::string Address = FTestHostProcess::MakeLoopbackAddress();
		if (std::find(Addresses.begin(), Addresses.end(), Address) == Addresses.end())
		{
			Addresses.push_back(Address);
		}
	}
	std::vector<std::string> ProjectFiles;
	for (int Index = 0; Index < 3; ++Index)
	{
		const std::string Folder = Temp / ("engine-" + std::to_string(Index + 1));
		std::filesystem::create_directories(Folder);
		ProjectFiles.push_back(CopyExampleProject(Folder));
		const bool bMaster = Index == 0;
		AddStageSettings(ProjectFiles.back(), bMaster, bMaster ? std::vector<std::string>(Addresses.begin() + 1, Addresses.end()) : std::vector<std::string> {Addresses[0]});
		Engines[Index].Address = Addresses[Index];
	}
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFiles[0], Devices));
	// Every Take Recorder is made ready for the level's cameras; the master is driven through its Remote Control.
	for (int Index = 2; Index >= 0; --Index)
	{
		ASSERT_TRUE(StartExampleEngine(Engines[Index], ProjectFiles[Index], Devices, "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder", Temp / ("engine-" + std::to_string(Index + 1))));
	}
	// Bounded so that a step that never comes fails on its own assertion, with room for a machine of two loaded cores.
	const auto OnEveryEngine = [&](const std::function<bool(const FExampleEngine&)>& Condition, double TimeoutSeconds = 60.0)
	{
		return FTestHostProcess::WaitFor([&]() { return std::all_of(std::begin(Engines), std::end(Engines), Condition); }, TimeoutSeconds);
	};
	const auto Outputs = [&]()
	{
		std::string All;
		for (const FExampleEngine& Engine : Engines)
		{
			All += "--- " + Engine.Address + "\n" + Engine.Host->Output();
		}
		return All;
	};
	ASSERT_TRUE(OnEveryEngine([](const FExampleEngine& Engine)
	{
		return ShowsGreenLights(Engine) && Engine.Mentions("Take Recorder reset with") && Engine.Mentions("Started Norvo Virtual Production server")
			&& Engine.Mentions("Web Remote Control server listening on " + Engine.Address);
	}, 60.0)) << Outputs();
	// A follower stalls for a moment, as one engine on a loaded machine does: its frames fall behind the others' and
	// its engine clock with them, while the house reference its card is fed goes on.
	Engines[1].Host->Signal(SIGSTOP);
	std::this_thread::sleep_for(std::chrono::seconds(1));
	Engines[1].Host->Signal(SIGCONT);
	for (int Index = 0; Index < 3; ++Index)
	{
		ASSERT_TRUE(SynchronizeTimecode(Engines[Index], Temp / ("engine-" + std::to_string(Index + 1)))) << Outputs();
	}
	ASSERT_TRUE(OnEveryEngine([](const FExampleEngine& Engine) { return Engine.Mentions("Sync light green"); })) << Outputs();

	const std::string& Master = Engines[0].Address;
	ASSERT_TRUE(CallHeadlessSwitch(Master, "SetPlay", "Play", true)) << Outputs();
	ASSERT_TRUE(OnEveryEngine([](const FExampleEngine& Engine) { return Engine.Mentions("Play in editor started: "); })) << Outputs();
	// Every card of the machine is fed one house reference and every engine runs on it: asked at one moment, as a
	// Kynmar's jam asks, the engines answer one timecode (within a frame); an engine that stalled answers so again once
	// it caught up, so each take waits for it, a minute at most. The master starts its take on its own timecode and then
	// sends the command, which carries none: each follower starts on its own timecode when the command reaches its game
	// thread. Its take therefore starts as many frames after the master's as the command took to reach it (by the
	// machine's clock, from the engines' logs), rounded up, and one more either way; its first frame likewise after the
	// master's first frame. A loaded machine or a sanitizer's build takes frames to deliver the command, and the bound
	// grows with the lag; its engines may also fall frames behind one another for a moment, which the engines' answers
	// while the takes start show, and the bound grows by as many.
	const FTimecodeRate Rate = ReadTimecodeRate(ProjectFiles[0]);
	ASSERT_GT(Rate.FramesPerSecond(), 0) << "the example's timecodes count whole frames a second";
	constexpr size_t StageTakes = 2;
	std::vector<long long> Answers;
	const auto AnswerOneTimecode = [&]()
	{
		Answers = AskTimecodes(Addresses, Rate);
		return AreWithinAFrame(Answers, Rate);
	};
	for (size_t Take = 1; Take <= StageTakes; ++Take)
	{
		ASSERT_TRUE(FTestHostProcess::WaitFor(AnswerOneTimecode, 60.0)) << "the engines answer frames " << Answers[0] << ", " << Answers[1] << " and " << Answers[2] << " of the day";
		FTimecodeSpreadWatch SpreadWatch(Addresses, Rate);
		ASSERT_TRUE(SetRecordOn(Master, true)) << Outputs();
		ASSERT_TRUE(OnEveryEngine([Take](const FExampleEngine& Engine) { return CountOf(Engine.Host->Output(), "LogTakeRecorder: Recording ") >= Take; })) << Outputs();
		const std::vector<long long> MostApart = SpreadWatch.Stop();
		ASSERT_TRUE(SetRecordOn(Master, false)) << Outputs();
		ASSERT_TRUE(OnEveryEngine([Take](const FExampleEngine& Engine) { return SavedTakesOf(Engine.Host->Output()).size() >= Take; })) << Outputs();
		std::vector<FTakeStart> Starts;
		std::vector<long long> StartedAt;
		std::vector<long long> FirstFrameAt;
		for (int Index = 0; Index < 3; ++Index)
		{
			const std::string Saved = SavedTakesOf(Engines[Index].Host->Output())[Take - 1];
			ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(ProjectFiles[Index]).parent_path() / "Content" / Saved)) << Engines[Index].Address << ": " << Saved;
			Starts.push_back(ReadTakeStart(ProjectFiles[Index], Saved, Rate));
			ASSERT_TRUE(Starts.back().Named >= 0 && Starts.back().TimecodeIn >= 0) << Engines[Index].Address << ": " << Saved;
			const std::vector<long long> Started = LogLineTimes(ProjectFiles[Index], "Initiated record at");
			const std::vector<long long> FirstFrames = LogLineTimes(ProjectFiles[Index], "LogTakeRecorder: Recording ");
			ASSERT_TRUE(Started.size() >= Take && FirstFrames.size() >= Take) << TakeStartLines(Engines[Index], ProjectFiles[Index]);
			StartedAt.push_back(Started[Take - 1]);
			FirstFrameAt.push_back(FirstFrames[Take - 1]);
		}
		for (int Index = 1; Index < 3; ++Index)
		{
			// Each start judged against the lag of the moment it stamps: the name's the take's start, the first frame's the
			// Take Recorder's first frame, which comes frames later, and more of them on an engine whose frames come late.
			// One frame more for engines that answer one timecode; as many as they answered apart while the takes started
			// when one fell behind.
			const long long StartLag = StartedAt[Index] - StartedAt[0];
			const long long FirstFrameLag = FirstFrameAt[Index] - FirstFrameAt[0];
			const long long Apart = std::max(1LL, MostApart[Index]);
			const long long NamedAllowed = Rate.FramesSpanning(std::llabs(StartLag)) + Apart;
			const long long FirstAllowed = Rate.FramesSpanning(std::llabs(FirstFrameLag)) + Apart;
			const long long NamedAfter = FramesAfter(Starts[0].Named, Starts[Index].Named, Rate);
			const long long FirstAfter = FramesAfter(Starts[0].TimecodeIn, Starts[Index].TimecodeIn, Rate);
			const std::string Judged = "take " + std::to_string(Take) + " of " + Engines[Index].Address + ": started " + std::to_string(StartLag) + " ms after the master's, "
				+ std::to_string(NamedAfter) + " frames after it by its name (at most " + std::to_string(NamedAllowed) + "); first frame "
				+ std::to_string(FirstFrameLag) + " ms after the master's, " + std::to_string(FirstAfter) + " frames after it (at most " + std::to_string(FirstAllowed)
				+ "); the engines answered " + std::to_string(MostApart[Index]) + " frames apart meanwhile\n";
			std::cout << Judged;
			EXPECT_TRUE(std::llabs(NamedAfter) <= NamedAllowed && std::llabs(FirstAfter) <= FirstAllowed)
				<< Judged << TakeStartLines(Engines[0], ProjectFiles[0]) << TakeStartLines(Engines[1], ProjectFiles[1]) << TakeStartLines(Engines[2], ProjectFiles[2]);
		}
	}

	// When play ends each engine stops its outputs while the play world goes, then starts them again; a light that
	// turned red meanwhile turns green once they capture.
	ASSERT_TRUE(CallHeadlessSwitch(Master, "SetPlay", "Play", false)) << Outputs();
	ASSERT_TRUE(OnEveryEngine(OutputsRestartedAfterPlay)) << Outputs();

	for (FExampleEngine& Engine : Engines)
	{
		Engine.Host->Signal(SIGINT);
	}
	for (FExampleEngine& Engine : Engines)
	{
		EXPECT_EQ(Engine.Host->WaitForExit(60.0), 0) << Engine.Address << "\n" << Engine.Host->Output();
		EXPECT_EQ(Engine.Host->Output().find(": Error: "), std::string::npos) << Engine.Address << "\n" << Engine.Host->Output();
	}
}
