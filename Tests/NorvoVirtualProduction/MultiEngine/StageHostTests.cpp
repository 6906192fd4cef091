#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "TestChildProcess.h"
#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	/** A follower engine: the editor host as a process of its own on a copy of the example project and its own address. */
	class FFollowerHost
	{
	public:
		FFollowerHost(const std::string& InAddress, const std::string& MasterAddress)
			: Address(InAddress)
		{
			namespace fs = std::filesystem;
			const fs::path Project = fs::path(Temp.Path()) / "Stage";
			std::string CopyError;
			EXPECT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
			std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app)
				<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=False\nMode=ZVP_StudioProgram\n"
				<< "bMultiEngineMaster=False\n+OtherMultiEngineIps=" << MasterAddress << "\n";
			LogPath = (Project / "Saved/Logs/Stage.log").string();
			const std::string Output = (fs::path(Temp.Path()) / "output.txt").string();
			Process = std::make_unique<FTestChildProcess>(std::vector<std::string>{EDITOR_HOST_PATH, (Project / "Stage.uproject").string(), "-multihome=" + Address}, Output);
		}

		bool IsStarted() const { return Process->IsStarted(); }

		std::string Log() const
		{
			std::ifstream Stream(LogPath);
			std::stringstream Text;
			Text << Stream.rdbuf();
			return Text.str();
		}

		size_t Count(const std::string& Line) const
		{
			const std::string Text = Log();
			size_t Found = 0;
			for (size_t At = Text.find(Line); At != std::string::npos; At = Text.find(Line, At + 1))
			{
				++Found;
			}
			return Found;
		}

		/**
		 * Waits (real time, bounded) until the follower's log holds the line Times times. The bound has room for a host
		 * built with a sanitizer starting on a loaded machine, whose module loads alone took some 30 seconds.
		 */
		bool WaitForLine(const std::string& Line, size_t Times = 1, double TimeoutSeconds = 180.0) const
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
			while (Count(Line) < Times)
			{
				if (std::chrono::steady_clock::now() > Deadline)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return true;
		}

		/** Asks the host to stop as Ctrl-C does; its exit code, or -1 when it did not end in time. */
		int Stop()
		{
			Process->Signal(SIGINT);
			return Process->WaitForExit(60.0);
		}

	private:
		std::string Address;
		FTestTempDirectory Temp;
		std::string LogPath;
		std::unique_ptr<FTestChildProcess> Process;
	};
}

// A master engine (this test's) and a follower host process, each on its own loopback address: the master's commands
// reach the follower over real UDP and act there.
TEST(MultiEngineStage, TheMastersCommandsActOnAFollowerHostProcess)
{
	FLogCapture Log;
	const std::string MasterAddress = NorvoTest::MakeRandomLoopbackAddress();
	const std::string FollowerAddress = NorvoTest::MakeRandomLoopbackAddress();
	FNorvoTestProject Project("[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbMultiEngineMaster=True\n+OtherMultiEngineIps=" + FollowerAddress + "\n");
	FEngineTestOptions Options = Project.MakeOptions();
	Options.ExtraCommandLine = FString::Printf(TEXT("-multihome=%s"), UTF8_TO_TCHAR(MasterAddress.c_str()));
	FScopedTestEngine Master(Options);
	ASSERT_TRUE(Master.IsRunning());
	ASSERT_TRUE(Master.StepFramesUntil([&Log]() { return Log.Contains(TEXT("Started Norvo Virtual Production server")); }, 20, 0.5f));

	FFollowerHost Follower(FollowerAddress, MasterAddress);
	ASSERT_TRUE(Follower.IsStarted());
	ASSERT_TRUE(Follower.WaitForLine("Started Norvo Virtual Production server")) << Follower.Log();

	EXPECT_TRUE(FNorvoVirtualProductionServer::BroadcastPlay());
	EXPECT_TRUE(Follower.WaitForLine("Play in editor started")) << Follower.Log();

	EXPECT_TRUE(FNorvoVirtualProductionServer::BroadcastSelectCamera(1));
	EXPECT_TRUE(Follower.WaitForLine("Cutting to camera 2")) << Follower.Log();

	// The follower's recorder takes the start: its Take Recorder has nothing to record here, so it refuses the take.
	EXPECT_TRUE(FNorvoVirtualProductionServer::BroadcastStartRecord());
	EXPECT_TRUE(Follower.WaitForLine("Take recorder is in Edit/Review mode or there are no sources to record from")) << Follower.Log();
	EXPECT_TRUE(FNorvoVirtualProductionServer::BroadcastStopRecord());
	EXPECT_TRUE(Follower.WaitForLine("Received event to stop record but already stopped")) << Follower.Log();

	EXPECT_TRUE(FNorvoVirtualProductionServer::BroadcastStop());
	EXPECT_TRUE(Follower.WaitForLine("Play in editor ended")) << Follower.Log();

	EXPECT_EQ(Follower.Stop(), 0) << Follower.Log();
	EXPECT_EQ(Follower.Count("Cutting to camera"), 1u);
}
