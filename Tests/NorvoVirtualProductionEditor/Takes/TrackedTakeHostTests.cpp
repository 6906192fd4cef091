#include "ExampleEngineTestSupport.h"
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
// render manager's job with it.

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
	ASSERT_TRUE(FTestHostProcess::WaitFor([&]() { return SavedTakesOf(Host.Output()).size() == 2 && Engine.Mentions("Play in editor ended"); }, 90.0)) << Host.Output();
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
		EXPECT_NE(TakeText.find("TickResolution=(Numerator=25000)"), std::string::npos) << "every take records at the project's rate";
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
