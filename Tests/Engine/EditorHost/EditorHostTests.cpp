/*
 * Starts the editor host as its own process through FHostProcess and checks what it writes to its
 * log file (Log) and to standard output (Output). Each test starts a fresh host, waits for it to
 * exit or for a log line, and then matches text. Together they cover the plugin modules loading
 * and shutting down in order, frame limits, Remote Control serving and stopping, the log line
 * format, stopping on a signal at different moments, refused frame rates, a missing project, the
 * startup map with play in editor, rejected times of day, and capture card descriptions.
 */
#include "CoreMinimal.h"
#include "HostProcess.h"
#include <algorithm>
#include <csignal>
#include <httplib.h>
#include <regex>

using namespace EditorHostProcess;

namespace
{
	// Every module here is expected to load, except NorvoVirtualProductionEditor, which is
	// expected only when the case says so.
	const char* const PluginModules[] = {"NorvoTracking", "NorvoLensDistortion", "NorvoVirtualProduction", "NorvoHeadless", "NorvoAuth", "NorvoVirtualProductionEditor"};

	struct FHostCase
	{
		const char* Name;
		std::vector<std::string> Arguments;
		bool bEditorModuleLoaded;
		// The log line that shows why the run ended: a frame limit or the quit command.
		const char* EndLine;
	};

	void PrintTo(const FHostCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class EditorHostTest : public ::testing::TestWithParam<FHostCase>
	{
	};
}

TEST_P(EditorHostTest, LoadsThePluginRunsAndShutsDownInOrder)
{
	const FHostCase& Case = GetParam();
	FHostProcess Host(Case.Arguments);
	ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();

	const std::string Log = Host.Log();
	ASSERT_FALSE(Log.empty()) << "the host writes Saved/Logs/Stage.log\n" << Host.Output();
	EXPECT_TRUE(Contains(Host.Output(), "Engine is initialized")) << "the log also goes to standard output";
	EXPECT_TRUE(Contains(Log, Case.EndLine)) << Log;
	for (const char* Module : PluginModules)
	{
		// For GameFrames5, bEditorModuleLoaded is false, so NorvoVirtualProductionEditor must be
		// absent while the other five must be present.
		const bool bExpected = Case.bEditorModuleLoaded || std::string(Module) != "NorvoVirtualProductionEditor";
		EXPECT_EQ(Contains(Log, "Module '" + std::string(Module) + "' loaded"), bExpected) << Module << "\n" << Log;
	}
	// Modules shut down after the engine's pre-exit, the last loaded first.
	const size_t Exit = Log.find("Engine exit");
	const size_t RuntimeDown = Log.find("Module 'NorvoVirtualProduction' shut down");
	const size_t TrackingDown = Log.find("Module 'NorvoTracking' shut down");
	ASSERT_NE(Exit, std::string::npos) << Log;
	ASSERT_NE(RuntimeDown, std::string::npos) << Log;
	ASSERT_NE(TrackingDown, std::string::npos) << Log;
	// The positions are first occurrences, so each line must appear exactly where the order
	// requires: engine exit, then the runtime module, then tracking.
	EXPECT_LT(Exit, RuntimeDown);
	EXPECT_LT(RuntimeDown, TrackingDown);
	EXPECT_FALSE(Contains(Log, "LogPluginManager: Error")) << Log;
}

INSTANTIATE_TEST_SUITE_P(Runs, EditorHostTest,
	::testing::Values(
		FHostCase {"EditorFrames30", {"-Frames=30"}, true, "Ran 30 frames: exiting."},
		// A game loads no editor module by its phase, and the plugin's runtime never asks for it.
		FHostCase {"GameFrames5", {"-game", "-Frames=5"}, false, "Ran 5 frames: exiting."},
		FHostCase {"ExitCommand", {"-ExecCmds=r.CustomDepth 3,quit"}, true, "Exit requested by console command 'quit'."}),
	[](const ::testing::TestParamInfo<FHostCase>& Info) { return std::string(Info.param.Name); });

TEST(EditorHost, OneFrameExitsAtOnceWithNoWorkLeftBehind)
{
	FHostProcess Host({"-Frames=1"});
	// A bound that catches a hang or a wait for left-behind work, not a measure of speed.
	ASSERT_EQ(Host.WaitForExit(30.0), 0) << Host.Output();
	const std::string Output = Host.Output();
	EXPECT_TRUE(Contains(Output, "Ran 1 frames: exiting.")) << Output;
	EXPECT_FALSE(Contains(Output, "still busy")) << Output;
	EXPECT_FALSE(Contains(Output, "LogTaskGraph: Error")) << Output;
}

TEST(EditorHost, ServesRemoteControlOnItsOwnAddressUntilItStops)
{
	FHostProcess Host({});
	// The server must listen on the host's own address at port 30010, not on some other interface.
	const std::string Listening = "Web Remote Control server listening on " + Host.GetAddress() + ":30010.";
	ASSERT_TRUE(FHostProcess::WaitFor([&Host, &Listening]() { return Contains(Host.Output(), Listening); }, 60.0)) << Host.Output();

	// A call with an object as its parameter: the editor's world, by its path.
	httplib::Client Client(Host.GetAddress(), 30010);
	Client.set_read_timeout(30, 0);
	// The world-context parameter is given as an object path and resolved by the host; with
	// bRemovePrefixString true, the level name comes back as plain Stage.
	const httplib::Result Result = Client.Put("/remote/object/call",
		R"({"objectPath":"/Script/Engine.Default__GameplayStatics","functionName":"GetCurrentLevelName",)"
		R"("parameters":{"WorldContextObject":"/Game/Maps/Stage.Stage","bRemovePrefixString":true}})",
		"application/json");
	ASSERT_TRUE(Result) << Host.Output();
	EXPECT_EQ(Result->status, 200) << Result->body;
	EXPECT_TRUE(Contains(Result->body, R"("ReturnValue": "Stage")")) << Result->body;

	// SIGINT stops the server, which is expected to log that it has stopped before the host exits
	// with 0.
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
	EXPECT_TRUE(Contains(Host.Log(), "Web Remote Control server on port 30010 stopped.")) << Host.Log();
}

TEST(EditorHost, TheLogFileHasTheEnginesLineFormatWithTheFrame)
{
	FHostProcess Host({"-Frames=3"});
	ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
	std::istringstream Log(Host.Log());
	std::vector<std::string> Lines;
	for (std::string Line; std::getline(Log, Line);)
	{
		Lines.push_back(Line);
	}
	// At least the open line, one stamped line and the closed line.
	ASSERT_GT(Lines.size(), 2u);

	const std::string Timestamp = R"(\d{2}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})";
	EXPECT_TRUE(std::regex_match(Lines.front(), std::regex("Log file open, " + Timestamp))) << Lines.front();
	EXPECT_TRUE(std::regex_match(Lines.back(), std::regex("Log file closed, " + Timestamp))) << Lines.back();
	const std::string Stamp = R"(\[\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}:\d{3}\])";
	// A timestamp followed by the frame right-aligned in three characters, so frame 0 reads [  0],
	// frame 12 reads [ 12] and frame 123 reads [123].
	const std::regex Stamped(Stamp + R"(\[[ \d]{2}\d\].*)");
	// Skips the first and last lines, which carry the plain open and close timestamps instead.
	for (size_t Index = 1; Index + 1 < Lines.size(); ++Index)
	{
		EXPECT_TRUE(std::regex_match(Lines[Index], Stamped)) << Lines[Index];
	}
	// Log verbosity goes without its word, the others with it; the frame is the one the line was written in.
	const auto HasLine = [&Lines](const std::string& Pattern)
	{
		const std::regex Expression(Pattern);
		return std::any_of(Lines.begin(), Lines.end(), [&Expression](const std::string& Line) { return std::regex_match(Line, Expression); });
	};
	EXPECT_TRUE(HasLine(Stamp + R"(\[  0\]LogInit: Command line: .*)"));
	EXPECT_TRUE(HasLine(Stamp + R"(\[  0\]LogInit: Display: Engine is initialized .*)"));
	// The last frame's line is stamped 3, the number of frames run, while the start-up lines carry
	// frame 0.
	EXPECT_TRUE(HasLine(Stamp + R"(\[  3\]LogEditorHost: Display: Ran 3 frames: exiting\.)"));
}

namespace
{
	struct FStopCase
	{
		const char* Name;
		/** The log line after which the host is told to stop. */
		const char* SignalAfter;
	};

	void PrintTo(const FStopCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class EditorHostStopTest : public ::testing::TestWithParam<FStopCase>
	{
	};
}

// Starts with no frame limit, so the host runs until the signal ends it.
TEST_P(EditorHostStopTest, RunsPacedUntilTerminatedThenEndsPromptlyAndTheServerNeverStartsInTheShutdown)
{
	const FStopCase& Case = GetParam();
	FHostProcess Host({});
	// The signal is sent only once the case's line is in the log, which fixes the moment of the
	// stop.
	ASSERT_TRUE(FHostProcess::WaitFor([&]() { return Contains(Host.Log(), Case.SignalAfter); }, 60.0)) << Host.Output();
	Host.Signal(SIGTERM);
	ASSERT_EQ(Host.WaitForExit(30.0), 0) << Host.Output();
	const std::string Log = Host.Log();
	// Signal 15 is SIGTERM.
	EXPECT_TRUE(Contains(Log, "Signal 15 received: exiting.")) << Log;
	EXPECT_TRUE(Contains(Log, "Module 'NorvoVirtualProduction' shut down")) << Log;
	const size_t Exit = Log.find("Engine exit");
	ASSERT_NE(Exit, std::string::npos) << Log;
	// The server start line is searched for only after Engine exit, so a server that started
	// during shutdown fails the test.
	EXPECT_EQ(Log.find(ServerStartedLine, Exit), std::string::npos) << Log;
	EXPECT_FALSE(Contains(Host.Output(), "LogTaskGraph: Error")) << Host.Output();
}

// The multi-engine server starts five seconds of frames after the editor's first frame.
INSTANTIATE_TEST_SUITE_P(Moments, EditorHostStopTest,
	::testing::Values(
		FStopCase {"BeforeTheServerStarted", "Engine is initialized"},
		FStopCase {"OnceTheServerRuns", ServerStartedLine}),
	[](const ::testing::TestParamInfo<FStopCase>& Info) { return std::string(Info.param.Name); });

TEST(EditorHost, RatesItCannotRunAreRefusedAndAStopIsHeardAtOnce)
{
	// A tiny fixed rate once made the host sleep through SIGTERM, and the plugin's rate with no denominator made it
	// spin; both are refused with an error, and the host runs on at a rate it can keep.
	FHostProcess Host({}, true,
		{{"DefaultEngine.ini", "[/Script/Engine.Engine]\nFixedFrameRate=0.000001\n"},
			{"DefaultGame.ini", "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nFrameRate=(Numerator=25,Denominator=0)\n"}});
	// The plugin keeps 25 fps when the denominator is 0; the test waits for this line before
	// sending the signal.
	const std::string PluginRefusal = "Frame rate 25/0 is not one the engine can run (1 to 1000 frames a second): keeping 25 fps";
	ASSERT_TRUE(FHostProcess::WaitFor([&]() { return Contains(Host.Log(), PluginRefusal); }, 60.0)) << Host.Output();
	Host.Signal(SIGTERM);
	// A bound that catches a host that does not hear the stop, not a measure of speed.
	ASSERT_EQ(Host.WaitForExit(30.0), 0) << Host.Output();

	const std::string Log = Host.Log();
	// 0.000001 is logged as 1e-06, and the engine falls back to 30, which the next line confirms
	// as the rate it runs at.
	EXPECT_TRUE(Contains(Log, "LogEngine: Error: FixedFrameRate=1e-06 in [/Script/Engine.Engine] is not a frame rate the engine can run (1 to 1000 frames a second): keeping 30.")) << Log;
	EXPECT_TRUE(Contains(Log, "at 30.000 frames per second.")) << Log;
	EXPECT_TRUE(Contains(Log, "LogNorvoVirtualProduction: Error: " + PluginRefusal)) << Log;
	EXPECT_TRUE(Contains(Log, "Signal 15 received: exiting.")) << Log;
}

TEST(EditorHost, AMissingProjectIsAClearFailure)
{
	// With false as the second argument, the host is expected to exit with 1 and report that
	// something does not exist.
	FHostProcess Host({"-Frames=1"}, false);
	EXPECT_EQ(Host.WaitForExit(), 1);
	EXPECT_TRUE(Contains(Host.Output(), "does not exist")) << Host.Output();
}

namespace
{
	struct FPlayCase
	{
		const char* Name;
		std::vector<std::string> Arguments;
		/** Lines the log holds, in this order. */
		std::vector<std::string> Lines;
		/** Lines it must not hold. */
		std::vector<std::string> Absent;
	};

	void PrintTo(const FPlayCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class EditorHostPlayTest : public ::testing::TestWithParam<FPlayCase>
	{
	};
}

TEST_P(EditorHostPlayTest, OpensTheStartupMapAndPlaysInTheEditorFromTheCommandLine)
{
	const FPlayCase& Case = GetParam();
	FHostProcess Host(Case.Arguments);
	ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
	const std::string Log = Host.Log();
	// Each search starts just past the previous match, so the lines must appear in the listed
	// order and may not overlap.
	size_t From = 0;
	for (const std::string& Line : Case.Lines)
	{
		const size_t At = Log.find(Line, From);
		ASSERT_NE(At, std::string::npos) << "missing, or out of order: " << Line << "\n" << Log;
		From = At + Line.size();
	}
	for (const std::string& Line : Case.Absent)
	{
		EXPECT_FALSE(Contains(Log, Line)) << Line << "\n" << Log;
	}
}

// In the Game case, PIE.Start is an unknown command, and no editor module, play session or map
// change may appear.
INSTANTIATE_TEST_SUITE_P(Sessions, EditorHostPlayTest,
	::testing::Values(
		FPlayCase {"Editor", {"-Frames=20", "-ExecCmds=PIE.Start 5"},
			{"Module 'LevelEditor' loaded", "Module 'NorvoVirtualProductionEditor' loaded", "Map changed: LoadMap (Stage)",
				"Engine is initialized (UnrealEdEngine)", "Asset registry: initial scan finished", "Play in editor started: UEDPIE_0_Stage (playing)",
				"Play in editor ended.", "Ran 20 frames: exiting.", "Module 'NorvoVirtualProductionEditor' shut down", "Module 'LevelEditor' shut down"},
			{"LogPackageFiles: Error", "LogEditor: Error"}},
		FPlayCase {"Game", {"-game", "-Frames=5", "-ExecCmds=PIE.Start"},
			{"Game world Stage began play.", "Engine is initialized (GameEngine)", "Command not recognized: PIE.Start", "Ran 5 frames: exiting.", "Destroyed Game world /Game/Maps/Stage.Stage."},
			{"Module 'LevelEditor' loaded", "Play in editor started", "Map changed"}}),
	[](const ::testing::TestParamInfo<FPlayCase>& Info) { return std::string(Info.param.Name); });

TEST(EditorHost, RefusesToStartAtATimeOfDayThatIsNone)
{
	// An engine on some other hour than the one asked for would record its takes at a timecode nobody chose.
	for (const char* Value : {"24:00", "22:60", "22", "22:30:00:00", "-1:30", "22:3x", "+22:30", ""})
	{
		FHostProcess Host({"-Frames=3", std::string("-StandInTimeOfDay=") + Value});
		// A refused time ends the host with exit code 1 before the engine is initialized.
		EXPECT_EQ(Host.WaitForExit(), 1) << Value << "\n" << Host.Output();
		EXPECT_TRUE(Contains(Host.Output(), std::string("LogInit: Error: -StandInTimeOfDay=") + Value + " is no time of day (hh:mm or hh:mm:ss")) << Host.Output();
		EXPECT_FALSE(Contains(Host.Output(), "Engine is initialized")) << Value;
	}
}

TEST(EditorHost, RunsOnTheCaptureCardsItIsGivenAndWithoutOnesItCannotRead)
{
	FTestTempDirectory Temp;
	const std::string Broken = Temp / "Broken.json";
	// A description whose only card has a vendor that is neither AJA nor Blackmagic.
	std::ofstream(Broken) << "{\"Cards\": [{\"Vendor\": \"Other\"}]}";
	struct FCase
	{
		std::string Argument;
		std::string ExpectedLine;
	};
	// With no argument the default description is read; a bare name is looked up as
	// StandInCaptureCards/<name>.json; a path that cannot be used installs no card, yet the host
	// still runs its three frames.
	const FCase Cases[] = {
		{"", "StandInCaptureCards/Default.json: 0 AJA, 1 Blackmagic."},
		{"-CaptureCards=TwoAjaCards", "StandInCaptureCards/TwoAjaCards.json: 2 AJA, 0 Blackmagic."},
		{"-CaptureCards=" + Broken, "Capture card description '" + Broken + "': Cards[0].Vendor: must be \"AJA\" or \"Blackmagic\". No capture card is installed."},
	};
	for (const FCase& Case : Cases)
	{
		std::vector<std::string> Arguments = {"-Frames=3"};
		// An empty argument is left out, not passed as an empty string.
		if (!Case.Argument.empty())
		{
			Arguments.push_back(Case.Argument);
		}
		FHostProcess Host(Arguments);
		ASSERT_EQ(Host.WaitForExit(), 0) << Host.Output();
		const std::string Log = Host.Log();
		EXPECT_TRUE(Contains(Log, Case.ExpectedLine)) << Case.Argument << "\n" << Log;
		EXPECT_TRUE(Contains(Log, "Ran 3 frames: exiting.")) << Log;
	}
}
