#include "TestHostProcess.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

// The example project as a user starts it, in real host processes: a take running when the engine is told to stop,
// and two editors recording takes of one project.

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

	/** A copy of the example project as shipped (no Saved folder), at Folder/Stage; its .uproject. */
	std::string CopyExampleProject(const std::string& Folder)
	{
		const std::filesystem::path Project = std::filesystem::path(Folder) / "Stage";
		std::filesystem::copy(NORVO_STAGE_PROJECT_DIR, Project, std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(Project / "Saved");
		return (Project / "Stage.uproject").string();
	}

	bool Mentions(const FTestHostProcess& Host, const std::string& Line)
	{
		return Host.Output().find(Line) != std::string::npos;
	}

	/** The file of the take a host's log says it saved (the path under Content), or empty. */
	std::string SavedTakeOf(const std::string& Output)
	{
		std::smatch Saved;
		return std::regex_search(Output, Saved, std::regex(R"(Take saved to (Takes/\S+\.uasset))")) ? Saved[1].str() : std::string();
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
	/** Calls the headless library's SetRecord on the host at Address through Remote Control; its answer, or false. */
	bool SetRecordOn(const std::string& Address, bool bRecord)
	{
		httplib::Client Client(Address, 30010);
		Client.set_read_timeout(30, 0);
		const httplib::Result Result = Client.Put("/remote/object/call",
			std::string(R"({"objectPath":"/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary","functionName":"SetRecord","parameters":{"Record":)")
				+ (bRecord ? "true" : "false") + "}}",
			"application/json");
		return Result && Result->status == 200 && Result->body.find(R"("ReturnValue": true)") != std::string::npos;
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

// The example as shipped, started as ./run.sh starts it: its Config/Simulators.ini's Kynmar (moved to the host's own
// loopback address, as ./stage.sh moves a follower's) and capture cards, its layout, preset and map, the staged plugin.
TEST(ExampleWithItsSimulators, StartsWithoutErrorsTheLightsGoGreenTheFillOutputCapturesAndATakeIsSaved)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const std::string Devices = FTestHostProcess::ReadFile((std::filesystem::path(ProjectFile).parent_path() / "Config" / "Simulators.ini").string());
	std::smatch Kynmar;
	ASSERT_TRUE(std::regex_search(Devices, Kynmar, std::regex(R"(\+Kynmar=\S+ (\S+) (\d+))"))) << Devices;
	std::smatch Cards;
	ASSERT_TRUE(std::regex_search(Devices, Cards, std::regex(R"(Description=(\S+))"))) << Devices;

	const std::string Address = FTestHostProcess::MakeLoopbackAddress();
	FTestHostProcess Simulator(KYNMAR_SIMULATOR_PATH, {Address, Kynmar[1].str(), Address + ":" + Kynmar[2].str()}, Temp / "kynmar.txt");
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Simulator.Output().find("listening") != std::string::npos; }, 30.0)) << Simulator.Output();
	setenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES", Address.c_str(), 1);
	const std::string Commands = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, StandIn.AfterFrames 60 ke Default__NorvoFunctionLibrary StartNorvoRecorder, "
		"StandIn.AfterFrames 120 ke Default__NorvoFunctionLibrary StopNorvoRecorder";
	// Paced, so the Kynmar's frames (25 a second of real time) arrive while the engine runs its frames.
	FTestHostProcess Host(EDITOR_HOST_PATH, {ProjectFile, "-CaptureCards=" + Cards[1].str(), "-multihome=" + Address, "-ExecCmds=" + Commands}, Temp / "host.txt");
	unsetenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES");
	ASSERT_TRUE(Host.IsRunning());
	const char* Green[] = {"Tracking light green", "Lens light green", "Video light green"};
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]()
	{
		return Mentions(Host, "Take saved to ") && Mentions(Host, Green[0]) && Mentions(Host, Green[1]) && Mentions(Host, Green[2]);
	}, 120.0)) << Host.Output();
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();

	const std::string Output = Host.Output();
	EXPECT_EQ(Output.find(": Error: "), std::string::npos) << Output;
	EXPECT_TRUE(Mentions(Host, "Video output Default capturing")) << Output;
	// Genlock locked; the timecode synchronisation waits for the operator's choice of sources.
	EXPECT_TRUE(Mentions(Host, "genlock synchronized at 1080p25")) << Output;
	EXPECT_TRUE(Mentions(Host, "Sync light yellow: Not all sources synchronized")) << Output;
	const std::string Saved = SavedTakeOf(Output);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ProjectFile).parent_path() / "Content" / Saved)) << Saved;
}
