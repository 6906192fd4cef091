#include "CoreMinimal.h"
#include "HeadlessTestSupport.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "TestTempDirectory.h"
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

// A master polls real follower engines: host processes on loopback addresses of their own, each serving Remote
// Control on its address, as the engines of a stage on one machine do.

namespace
{
	/** An editor host on a copy of the Stage project, serving Remote Control on its own loopback address. */
	class FFollowerHost
	{
	public:
		FFollowerHost()
		{
			namespace fs = std::filesystem;
			const fs::path Project = fs::path(Temp.Path()) / "Stage";
			fs::copy(NORVO_STAGE_PROJECT_DIR, Project, fs::copy_options::recursive);
			fs::remove_all(Project / "Saved");
			std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app)
				<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";
			OutputPath = (fs::path(Temp.Path()) / "output.txt").string();

			std::vector<std::string> Arguments = {EDITOR_HOST_PATH, (Project / "Stage.uproject").string(), "-multihome=" + Address};
			std::vector<char*> Argv;
			for (std::string& Argument : Arguments)
			{
				Argv.push_back(Argument.data());
			}
			Argv.push_back(nullptr);
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_addopen(&Actions, 1, OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			posix_spawn_file_actions_adddup2(&Actions, 1, 2);
			if (posix_spawn(&Pid, EDITOR_HOST_PATH, &Actions, nullptr, Argv.data(), environ) != 0)
			{
				Pid = -1;
			}
			posix_spawn_file_actions_destroy(&Actions);
		}

		~FFollowerHost()
		{
			Kill();
		}

		bool IsStarted() const { return Pid > 0; }
		const std::string& GetAddress() const { return Address; }

		/** Whether the host's Remote Control listens yet. */
		bool IsServing() const
		{
			std::ifstream Stream(OutputPath);
			std::stringstream Text;
			Text << Stream.rdbuf();
			return Text.str().find("Web Remote Control server listening on " + Address + ":30010.") != std::string::npos;
		}

		std::string Output() const
		{
			std::ifstream Stream(OutputPath);
			std::stringstream Text;
			Text << Stream.rdbuf();
			return Text.str();
		}

		/** Ends the host at once, as a crash would. */
		void Kill()
		{
			if (Pid > 0)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
				Pid = -1;
			}
		}

	private:
		std::string Address = MakeLoopbackAddress();
		FTestTempDirectory Temp;
		std::string OutputPath;
		pid_t Pid = -1;
	};
}

TEST(FollowerHosts, TheMasterShowsEachFollowerHostAndTurnsAKilledOneDead)
{
	FFollowerHost First;
	FFollowerHost Second;
	ASSERT_TRUE(First.IsStarted() && Second.IsStarted());
	FHeadlessEngineOptions Options;
	Options.bEnableRemote = true;
	Options.bMultiEngineMaster = true;
	Options.OtherEngines = {First.GetAddress(), Second.GetAddress()};
	FHeadlessEngine Master(Options);
	ASSERT_TRUE(Master.IsRunning());
	UNorvoHeadlessCommunicationSubsystem* Subsystem = Master.Subsystem();

	// Each follower reports its own address and its lights, from its first poll after its Remote Control is up.
	const FString FirstIp = UTF8_TO_TCHAR(First.GetAddress().c_str());
	const FString SecondIp = UTF8_TO_TCHAR(Second.GetAddress().c_str());
	ASSERT_TRUE(Master.RunFramesUntil([&]() {
		const TMap<FString, FEngineStatus> Statuses = Subsystem->GetFollowersStatusesMap();
		return Statuses.Contains(FirstIp) && Statuses.Contains(SecondIp);
	}, 120.0)) << First.Output() << Second.Output();
	for (const FString& Ip : {FirstIp, SecondIp})
	{
		const FEngineStatus Status = Subsystem->GetFollowersStatusesMap()[Ip];
		EXPECT_EQ(Status.Ip, Ip);
		EXPECT_EQ(Status.Statuses.FindRef(TEXT("engine")), 1);
		EXPECT_EQ(Status.Statuses.Num(), 5);
	}
	nlohmann::ordered_json Reply = nlohmann::ordered_json::parse(Master.CallLibrary("GetStatuses").ReturnValue());
	ASSERT_EQ(Reply["Followers"].size(), 2u);

	// A trigger reaches the followers' Remote Control and is answered there.
	EXPECT_EQ(Master.CallLibrary("TriggerBluePrint", R"({"Value": 4})").ReturnValue(), "true");

	First.Kill();
	ASSERT_TRUE(Master.RunFramesUntil([&]() { return Subsystem->GetFollowersStatusesMap()[FirstIp].Statuses.FindRef(TEXT("engine")) == -1; }, 10.0));
	Reply = nlohmann::ordered_json::parse(Master.CallLibrary("GetStatuses").ReturnValue());
	ASSERT_EQ(Reply["Followers"].size(), 2u);
	for (const nlohmann::ordered_json& Follower : Reply["Followers"])
	{
		const bool bKilled = Follower["Ip"] == First.GetAddress();
		EXPECT_EQ(Follower["Statuses"]["engine"], bKilled ? -1 : 1) << Follower.dump();
	}
}
