#include "CoreMinimal.h"
#include "ExampleEngineTestSupport.h"
#include "Misc/FrameRate.h"
#include "Misc/Timecode.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The example as shipped, with its simulated Kynmar and a render manager: a take recorded in the editor with the
// README's take command and one recorded during play hold the tracked pose, name the tracking device and reach the
// render manager's job with it; at a studio's rate and hour of the day a take starts at its timecode.

using namespace NorvoExampleTest;

namespace
{
	namespace fs = std::filesystem;

	/** The README's take command, then a take of the same length during a play session. */
	const std::string TakeCommands = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, "
		"StandIn.AfterFrames 60 ke Default__NorvoFunctionLibrary StartNorvoRecorder, StandIn.AfterFrames 160 ke Default__NorvoFunctionLibrary StopNorvoRecorder, "
		"StandIn.AfterFrames 220 PIE.Start 200, "
		"StandIn.AfterFrames 260 ke Default__NorvoFunctionLibrary StartNorvoRecorder, StandIn.AfterFrames 360 ke Default__NorvoFunctionLibrary StopNorvoRecorder";

	/** The key values of a channel of a saved take ("Translation(2)" is the location's Z), in key order. */
	std::vector<float> ChannelValues(const std::string& TakeText, const std::string& Channel)
	{
		std::vector<float> Values;
		const size_t Line = TakeText.find("\t" + Channel + "=(");
		if (Line == std::string::npos)
		{
			return Values;
		}
		const std::string Keys = TakeText.substr(Line, TakeText.find('\n', Line) - Line);
		const std::regex Value(R"(\(Value=(-?[0-9.]+),Tangent)");
		for (std::sregex_iterator It(Keys.begin(), Keys.end(), Value), End; It != End; ++It)
		{
			Values.push_back(std::stof((*It)[1].str()));
		}
		return Values;
	}

	/** The times of a channel's keys (frames of the take's tick resolution), in key order. */
	std::vector<int64_t> ChannelTimes(const std::string& TakeText, const std::string& Channel)
	{
		std::vector<int64_t> Times;
		const size_t Line = TakeText.find("\t" + Channel + "=(Times=(");
		if (Line == std::string::npos)
		{
			return Times;
		}
		const std::string Keys = TakeText.substr(Line, TakeText.find("),Values=", Line) - Line);
		const std::regex Time(R"(\(Value=(-?[0-9]+)\))");
		for (std::sregex_iterator It(Keys.begin(), Keys.end(), Time), End; It != End; ++It)
		{
			Times.push_back(std::stoll((*It)[1].str()));
		}
		return Times;
	}

	/**
	 * The tick resolution a saved take counts its frames in. A movie scene saves it only where it differs from its
	 * default, 24000 a second.
	 */
	FFrameRate TickResolutionOf(const std::string& TakeText)
	{
		std::smatch Match;
		if (!std::regex_search(TakeText, Match, std::regex(R"(\n\t+TickResolution=\(Numerator=([0-9]+)(,Denominator=([0-9]+))?\))")))
		{
			return FFrameRate(24000, 1);
		}
		return FFrameRate((uint32)std::stoul(Match[1].str()), Match[3].matched ? (uint32)std::stoul(Match[3].str()) : 1u);
	}

	/** The take's playback range, [first frame, end frame). */
	bool PlaybackRangeOf(const std::string& TakeText, int64_t& OutFirst, int64_t& OutEnd)
	{
		std::smatch Match;
		if (!std::regex_search(TakeText, Match, std::regex(R"(\n\t+PlaybackRange=\[(-?[0-9]+);(-?[0-9]+)\[)")))
		{
			return false;
		}
		OutFirst = std::stoll(Match[1].str());
		OutEnd = std::stoll(Match[2].str());
		return true;
	}

	/** The metadata text file the take's camera got beside the take, or empty. */
	std::string MetadataTextOf(const fs::path& TakeFile)
	{
		for (const fs::directory_entry& Entry : fs::directory_iterator(TakeFile.parent_path()))
		{
			const std::string Name = Entry.path().filename().string();
			const std::string Suffix = "_" + TakeFile.stem().string() + ".txt";
			if (Name.size() > Suffix.size() && Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
			{
				return FTestHostProcess::ReadFile(Entry.path().string());
			}
		}
		return std::string();
	}
}

TEST(ExampleWithItsSimulators, TakesInTheEditorAndInPlayHoldTheTrackedPoseAndNameTheTrackingDeviceUpToTheRenderJob)
{
	FTestTempDirectory Temp;
	norvo::sim::RenderManagerService Service;
	Service.addServiceToken("stage-token");
	Service.addProject("Stage");
	std::string Error;
	ASSERT_TRUE(Service.start(&Error)) << Error;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	// As "Remote rendering" in the README has the operator set the plugin up.
	std::ofstream(fs::path(ProjectFile).parent_path() / "Config" / "DefaultGame.ini", std::ios::app)
		<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbUseRemoteRenderer=True\nManagerAddress=" << Service.url()
		<< "\nAuthenticationToken=stage-token\n";
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFile, Devices));
	FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
	ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, TakeCommands, Temp / "engine"));
	FTestHostProcess& Host = *Engine.Host;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return SavedTakesOf(Host.Output()).size() == 2 && Engine.Mentions("Play in editor ended"); }, 300.0)) << Host.Output();
	ASSERT_TRUE(Service.waitForRequests("upload_tracking", 2, 30000)) << Host.Output();
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();

	// Each take was handed its timecode once, by the camera of the world that recorded it, and started at it.
	const std::string Output = Host.Output();
	EXPECT_EQ(CountOf(Output, "Stored start timecode"), 2u) << Output;
	EXPECT_EQ(Output.find("LogTakeRecorder: Warning"), std::string::npos) << Output;

	const norvo::sim::KynmarState Simulated;
	const std::vector<std::string> Takes = SavedTakesOf(Output);
	ASSERT_EQ(Takes.size(), 2u);
	const char* const Worlds[] = {"in the editor", "in play"};
	for (size_t Index = 0; Index < Takes.size(); ++Index)
	{
		SCOPED_TRACE(std::string(Worlds[Index]) + ": " + Takes[Index]);
		const fs::path TakeFile = fs::path(ProjectFile).parent_path() / "Content" / Takes[Index];
		const std::string TakeText = FTestHostProcess::ReadFile(TakeFile.string());
		EXPECT_EQ(TickResolutionOf(TakeText), FFrameRate(24000, 1)) << "every take counts 960 ticks a frame of the project's 25 frames a second";
		const std::vector<float> Heights = ChannelValues(TakeText, "Translation(2)");
		ASSERT_FALSE(Heights.empty()) << TakeText;
		for (const float Height : Heights)
		{
			EXPECT_FLOAT_EQ(Height, Simulated.location[2]);
		}

		const std::string Metadata = MetadataTextOf(TakeFile);
		EXPECT_NE(Metadata.find("\r\nKynmar Hardware ID: " + Devices.KynmarHardwareId + "\r\n"), std::string::npos) << Metadata;
		EXPECT_NE(Metadata.find("\r\nKynmar Lens Filename: " + Simulated.currentLens + "\r\n"), std::string::npos) << Metadata;
		EXPECT_NE(Metadata.find("\r\nKynmar Timecode Offset: " + std::to_string(Simulated.tcOffset) + "\r\n"), std::string::npos) << Metadata;
		EXPECT_NE(Metadata.find(Index == 0 ? "\r\nUnreal Map: \r\n" : "\r\nUnreal Map: Stage\r\n"), std::string::npos) << Metadata;
	}

	// The render manager's job of each take carries the device with the take's metadata.
	const std::vector<norvo::sim::TrackingUploadRecord> Uploads = Service.trackingUploads();
	ASSERT_EQ(Uploads.size(), 2u);
	for (const norvo::sim::TrackingUploadRecord& Upload : Uploads)
	{
		const nlohmann::json CameraMetadata = nlohmann::json::parse(Upload.cameraMetadata, nullptr, false);
		ASSERT_TRUE(CameraMetadata.is_object()) << Upload.cameraMetadata;
		EXPECT_EQ(CameraMetadata.value("NorvoHardwareId", ""), Devices.KynmarHardwareId) << Upload.cameraMetadata;
		EXPECT_EQ(CameraMetadata.value("NorvoLensFilename", ""), Simulated.currentLens) << Upload.cameraMetadata;
		EXPECT_EQ(CameraMetadata.value("NorvoTCOffset", ""), std::to_string(Simulated.tcOffset)) << Upload.cameraMetadata;
	}
}

// The example as shipped, its simulated Kynmar out of discovery's reach (--silent on its line of the copy's
// Config/Simulators.ini: it answers no request, so the Kynmars panel's discovery finds nothing and the device list
// stays empty), recorded with the README's take command: the subject takes the Kynmar's frames from where they come,
// the take holds the tracked pose on every frame, and the tracking light says that no Kynmar was found.
TEST(ExampleWithItsSimulators, ATakeHoldsThePoseOfAKynmarThatDiscoveryCannotReach)
{
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	const fs::path Simulators = fs::path(ProjectFile).parent_path() / "Config" / "Simulators.ini";
	const std::string Shipped = FTestHostProcess::ReadFile(Simulators.string());
	std::ofstream(Simulators, std::ios::trunc) << std::regex_replace(Shipped, std::regex(R"((\n\+Kynmar=[^\n]*))"), "$1 --silent");
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFile, Devices));
	ASSERT_EQ(Devices.KynmarOptions, std::vector<std::string> {"--silent"});
	FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
	const std::string ReadmeTake = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, StandIn.AfterFrames 60 ke Default__NorvoFunctionLibrary StartNorvoRecorder, "
		"StandIn.AfterFrames 160 ke Default__NorvoFunctionLibrary StopNorvoRecorder";
	ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, ReadmeTake, Temp / "engine"));
	FTestHostProcess& Host = *Engine.Host;
	const std::string NoKynmar = "Tracking light red: No Kynmars found: Use the Kynmars panel to Auto-Configure the Kynmar";
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return Engine.Mentions("Take saved to ") && Engine.Mentions(NoKynmar); }, 120.0)) << Host.Output();
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();
	Engine.Kynmar->Signal(SIGTERM);
	ASSERT_EQ(Engine.Kynmar->WaitForExit(30.0), 0) << Engine.Kynmar->Output();

	// Discovery asked the Kynmar and got no answer; the device list stayed empty, so the light never turned green.
	const std::string KynmarOutput = Engine.Kynmar->Output();
	EXPECT_NE(KynmarOutput.find("answering no request"), std::string::npos) << KynmarOutput;
	EXPECT_EQ(KynmarOutput.find("stopped after 0 requests"), std::string::npos) << KynmarOutput;
	const std::string Output = Host.Output();
	EXPECT_EQ(Output.find("Tracking light green"), std::string::npos) << Output;
	EXPECT_EQ(Output.find(": Error: "), std::string::npos) << Output;
	EXPECT_EQ(Output.find("Dropped a datagram"), std::string::npos) << Output;
	EXPECT_NE(Output.find("Subject Kynmar1 takes the frames of Kynmar " + Devices.KynmarHardwareId + " from " + Engine.Address + ", the first address to send them"), std::string::npos) << Output;

	const std::string Saved = SavedTakeOf(Output);
	ASSERT_FALSE(Saved.empty()) << Output;
	const std::string TakeText = FTestHostProcess::ReadFile((fs::path(ProjectFile).parent_path() / "Content" / Saved).string());
	const std::vector<float> Heights = ChannelValues(TakeText, "Translation(2)");
	ASSERT_FALSE(Heights.empty()) << TakeText;
	const norvo::sim::KynmarState Simulated;
	for (const float Height : Heights)
	{
		EXPECT_FLOAT_EQ(Height, Simulated.location[2]);
	}
}

namespace
{
	/** A studio's rate and hour of the day. */
	struct FStudioDayCase
	{
		const char* Name;
		int32 Numerator;
		int32 Denominator;
		/** The card's mode the genlock runs the engine at. */
		const char* Mode;
		const char* TimeOfDay;
		int32 Hours;
		int32 Minutes;
		FFrameRate TickResolution;
		int64_t TicksPerFrame;
	};

	void PrintTo(const FStudioDayCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class ExampleAtAStudiosRateAndHour : public ::testing::TestWithParam<FStudioDayCase>
	{
	};
}

TEST_P(ExampleAtAStudiosRateAndHour, ATakeStartsAtItsTimecodeAndHoldsTheTrackedPoseOnEveryFrame)
{
	// The example as shipped with its simulated Kynmar and card, its settings at the studio's rate, its time of day
	// preset where the take is to be recorded. The take starts once the Kynmar's frames reach the camera (a few
	// seconds in) and records 200 frames.
	const FStudioDayCase& Case = GetParam();
	const std::string Commands = "ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder, "
		"StandIn.AfterFrames 150 ke Default__NorvoFunctionLibrary StartNorvoRecorder, StandIn.AfterFrames 350 ke Default__NorvoFunctionLibrary StopNorvoRecorder";
	const norvo::sim::KynmarState Simulated;
	FTestTempDirectory Temp;
	const std::string ProjectFile = CopyExampleProject(Temp.Path());
	std::ofstream(fs::path(ProjectFile).parent_path() / "Config" / "DefaultGame.ini", std::ios::app)
		<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nFrameRate=(Numerator=" << Case.Numerator << ",Denominator=" << Case.Denominator << ")\n";
	FExampleDevices Devices;
	ASSERT_TRUE(ReadExampleDevices(ProjectFile, Devices));
	FExampleEngine Engine {FTestHostProcess::MakeLoopbackAddress()};
	ASSERT_TRUE(StartExampleEngine(Engine, ProjectFile, Devices, Commands, Temp / "engine", {std::string("-StandInTimeOfDay=") + Case.TimeOfDay}));
	FTestHostProcess& Host = *Engine.Host;
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return !SavedTakeOf(Host.Output()).empty(); }, 90.0)) << Host.Output();
	Host.Signal(SIGINT);
	ASSERT_EQ(Host.WaitForExit(60.0), 0) << Host.Output();
	const std::string Output = Host.Output();
	EXPECT_EQ(Output.find("LogTakeRecorder: Warning"), std::string::npos) << Output;
	EXPECT_NE(Output.find(std::string("genlock synchronized at ") + Case.Mode + "."), std::string::npos) << "the card runs the engine at the settings' rate\n" << Output;

	const std::string TakeText = FTestHostProcess::ReadFile((fs::path(ProjectFile).parent_path() / "Content" / SavedTakeOf(Output)).string());
	std::smatch TimecodeIn;
	ASSERT_TRUE(std::regex_search(TakeText, TimecodeIn, std::regex(R"re(TakeMetaData_TimecodeIn="([0-9]+):([0-9]+):([0-9]+)([:;])([0-9]+)")re"))) << TakeText;
	const FTimecode Start(std::stoi(TimecodeIn[1].str()), std::stoi(TimecodeIn[2].str()), std::stoi(TimecodeIn[3].str()), std::stoi(TimecodeIn[5].str()), TimecodeIn[4].str() == ";");
	EXPECT_EQ(Start.Hours, Case.Hours);
	EXPECT_EQ(Start.Minutes, Case.Minutes);

	// Its first frame is its timecode's, a whole frame of its rate at the tick resolution the rate takes.
	EXPECT_EQ(TickResolutionOf(TakeText), Case.TickResolution);
	const int64_t TimecodeFrame = Start.ToFrameNumber(FFrameRate(Case.Numerator, Case.Denominator)).Value;
	const int64_t FirstFrame = TimecodeFrame * Case.TicksPerFrame;
	int64_t PlaybackFirst = 0;
	int64_t PlaybackEnd = 0;
	ASSERT_TRUE(PlaybackRangeOf(TakeText, PlaybackFirst, PlaybackEnd)) << TakeText;
	EXPECT_EQ(PlaybackFirst, FirstFrame) << "from " << TCHAR_TO_UTF8(*Start.ToString());
	EXPECT_EQ((PlaybackEnd - PlaybackFirst) % Case.TicksPerFrame, 0) << "whole frames";
	EXPECT_GE(PlaybackEnd - PlaybackFirst, 190 * Case.TicksPerFrame);

	// The pose on every frame: the camera's keys span the take, from its first frame to its last, all at it.
	const std::vector<int64_t> Times = ChannelTimes(TakeText, "Translation(2)");
	const std::vector<float> Heights = ChannelValues(TakeText, "Translation(2)");
	ASSERT_FALSE(Times.empty()) << TakeText;
	EXPECT_EQ(Times.front(), PlaybackFirst);
	EXPECT_EQ(Times.back(), PlaybackEnd - Case.TicksPerFrame);
	for (const float Height : Heights)
	{
		EXPECT_FLOAT_EQ(Height, Simulated.location[2]);
	}
}

INSTANTIATE_TEST_SUITE_P(ExampleWithItsSimulators, ExampleAtAStudiosRateAndHour,
	::testing::Values(
		FStudioDayCase {"At50FramesASecondAt2230", 50, 1, "1080p50", "22:30:00", 22, 30, FFrameRate(24000, 1), 480},
		FStudioDayCase {"At5994FramesASecondAt1200", 60000, 1001, "1080p59.94", "12:00:00", 12, 0, FFrameRate(24000000, 1001), 400}),
	[](const ::testing::TestParamInfo<FStudioDayCase>& Info) { return std::string(Info.param.Name); });
