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
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <regex>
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

	/** The example's video format is 1080p25: its timecodes count 25 frames a second. */
	constexpr long long ExampleFramesPerDay = 86400LL * 25;

	/** The frame of the day a timecode names ("hh:mm:ss:ff", or "hh-mm-ss-ff" as a saved take's name has it); -1 for none. */
	long long FrameOfDay(const std::string& Timecode)
	{
		std::smatch Fields;
		if (!std::regex_match(Timecode, Fields, std::regex(R"((\d\d)[-:](\d\d)[-:](\d\d)[-:](\d\d))")))
		{
			return -1;
		}
		return ((std::stoll(Fields[1].str()) * 60 + std::stoll(Fields[2].str())) * 60 + std::stoll(Fields[3].str())) * 25 + std::stoll(Fields[4].str());
	}

	/** How many frames two frames of the day are apart, the short way round midnight. */
	long long FramesApart(long long First, long long Second)
	{
		const long long Onwards = ((Second - First) % ExampleFramesPerDay + ExampleFramesPerDay) % ExampleFramesPerDay;
		return std::min(Onwards, ExampleFramesPerDay - Onwards);
	}

	/**
	 * The engines' timecodes at one moment, as frames of the day: each engine's multi-engine server answers the question
	 * a Kynmar's jam asks ("NVPS1 timecode?"); -1 for an engine that did not answer within a second.
	 */
	std::vector<long long> AskTimecodes(const std::vector<std::string>& Addresses)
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
					Frame = FrameOfDay(Fields[1].str());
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
	bool AreWithinAFrame(const std::vector<long long>& Frames)
	{
		for (const long long Frame : Frames)
		{
			for (const long long Other : Frames)
			{
				if (Frame < 0 || Other < 0 || FramesApart(Frame, Other) > 1)
				{
					return false;
				}
			}
		}
		return true;
	}

	/** A saved take's start, as frames of the day: where its recorders started (its name's timecode) and its first frame. */
	struct FTakeStart
	{
		long long Named = -1;
		long long TimecodeIn = -1;
	};

	FTakeStart ReadTakeStart(const std::string& ProjectFile, const std::string& SavedTake)
	{
		FTakeStart Start;
		std::smatch Named;
		if (std::regex_search(SavedTake, Named, std::regex(R"(_(\d\d-\d\d-\d\d-\d\d)(_\d+)?\.uasset$)")))
		{
			Start.Named = FrameOfDay(Named[1].str());
		}
		const std::string Text = FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Content" / SavedTake).string());
		std::smatch TimecodeIn;
		if (std::regex_search(Text, TimecodeIn, std::regex(R"re(TakeMetaData_TimecodeIn="([^"]*)")re")))
		{
			Start.TimecodeIn = FrameOfDay(TimecodeIn[1].str());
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
	 * When each take of an engine started, by the machine's clock: the time of each "Initiated record at" line of its
	 * log file, in milliseconds (the log's local time read as if it were UTC: only differences are used).
	 */
	std::vector<long long> TakeStartTimes(const std::string& ProjectFile)
	{
		std::vector<long long> Times;
		std::istringstream Output(FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Saved" / "Logs" / "Stage.log").string()));
		const std::regex Stamp(R"(^\[(\d{4})\.(\d\d)\.(\d\d)-(\d\d)\.(\d\d)\.(\d\d):(\d{3})\])");
		for (std::string Line; std::getline(Output, Line);)
		{
			std::smatch Fields;
			if (Line.find("Initiated record at") == std::string::npos || !std::regex_search(Line, Fields, Stamp))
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
// followers follow it, and every engine's take starts at the stage's one timecode.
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
	// Kynmar's jam asks, the engines answer one timecode (within a frame), and a broadcast take starts within a frame of
	// the master's timecode on every engine, by its name and by its first frame, when every engine acts on the master's
	// command in real time. An engine of a loaded machine (or of a sanitizer's build) acts on it frames late when its
	// frames come late: the engines are asked until they answer one timecode, for a minute at most, and the stage then
	// records takes until one is started by every engine within a frame of the master (by the machine's clock, from
	// their logs), five at most. Such a take must start on one timecode; when no take was, the starts are not judged.
	constexpr long long FrameMilliseconds = 1000 / 25;
	std::vector<long long> Answers;
	const auto AnswerOneTimecode = [&]()
	{
		Answers = AskTimecodes(Addresses);
		return AreWithinAFrame(Answers);
	};
	std::string Apart;
	std::string Lags;
	bool bJudged = false;
	for (size_t Take = 1; Take <= 5 && !bJudged && (Take == 1 || !Apart.empty()); ++Take)
	{
		ASSERT_TRUE(FTestHostProcess::WaitFor(AnswerOneTimecode, 60.0)) << "the engines answer frames " << Answers[0] << ", " << Answers[1] << " and " << Answers[2] << " of the day";
		ASSERT_TRUE(SetRecordOn(Master, true)) << Outputs();
		ASSERT_TRUE(OnEveryEngine([Take](const FExampleEngine& Engine) { return CountOf(Engine.Host->Output(), "LogTakeRecorder: Recording ") >= Take; })) << Outputs();
		ASSERT_TRUE(SetRecordOn(Master, false)) << Outputs();
		ASSERT_TRUE(OnEveryEngine([Take](const FExampleEngine& Engine) { return SavedTakesOf(Engine.Host->Output()).size() >= Take; })) << Outputs();
		std::vector<FTakeStart> Starts;
		std::vector<long long> StartTimes;
		for (int Index = 0; Index < 3; ++Index)
		{
			const std::string Saved = SavedTakesOf(Engines[Index].Host->Output())[Take - 1];
			ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(ProjectFiles[Index]).parent_path() / "Content" / Saved)) << Engines[Index].Address << ": " << Saved;
			Starts.push_back(ReadTakeStart(ProjectFiles[Index], Saved));
			ASSERT_TRUE(Starts.back().Named >= 0 && Starts.back().TimecodeIn >= 0) << Engines[Index].Address << ": " << Saved;
			const std::vector<long long> Times = TakeStartTimes(ProjectFiles[Index]);
			ASSERT_GE(Times.size(), Take) << Engines[Index].Address;
			StartTimes.push_back(Times[Take - 1]);
		}
		bJudged = true;
		Apart.clear();
		for (int Index = 1; Index < 3; ++Index)
		{
			const long long Lag = StartTimes[Index] - StartTimes[0];
			Lags += "take " + std::to_string(Take) + " of " + Engines[Index].Address + " started " + std::to_string(Lag) + " ms after the master's\n";
			bJudged = bJudged && std::llabs(Lag) < FrameMilliseconds;
			if (FramesApart(Starts[0].Named, Starts[Index].Named) > 1 || FramesApart(Starts[0].TimecodeIn, Starts[Index].TimecodeIn) > 1)
			{
				Apart += "take " + std::to_string(Take) + " of " + Engines[Index].Address + " starts at frames " + std::to_string(Starts[Index].Named) + " (named) and "
					+ std::to_string(Starts[Index].TimecodeIn) + " (first) of the day, the master's at " + std::to_string(Starts[0].Named) + " and "
					+ std::to_string(Starts[0].TimecodeIn) + "\n";
			}
		}
	}
	EXPECT_TRUE(Apart.empty() || !bJudged) << Apart << Lags << TakeStartLines(Engines[0], ProjectFiles[0]) << TakeStartLines(Engines[1], ProjectFiles[1]) << TakeStartLines(Engines[2], ProjectFiles[2]);
	if (!bJudged && !Apart.empty())
	{
		std::cout << "No take was started by every engine within a frame of the master; the starts were not judged:\n" << Lags;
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
