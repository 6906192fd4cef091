#include "CoreMinimal.h"
#include "HeadlessTestSupport.h"
#include "NorvoHeadlessCommunicationSubsystem.h"
#include "TestChildProcess.h"
#include "TestProjectCopy.h"
#include "TestTempDirectory.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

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
			std::string CopyError;
			EXPECT_TRUE(CopyExampleProject(Project.string(), CopyError)) << CopyError;
			std::ofstream(Project / "Config" / "DefaultGame.ini", std::ios::app)
				<< "\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\n";
			OutputPath = (fs::path(Temp.Path()) / "output.txt").string();
			Process = std::make_unique<FTestChildProcess>(std::vector<std::string>{EDITOR_HOST_PATH, (Project / "Stage.uproject").string(), "-multihome=" + Address}, OutputPath);
		}

		bool IsStarted() const { return Process->IsStarted(); }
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
			Process->Kill();
		}

	private:
		std::string Address = MakeLoopbackAddress();
		FTestTempDirectory Temp;
		std::string OutputPath;
		std::unique_ptr<FTestChildProcess> Process;
	};

	/** The follower at Ip in a GetStatuses reply; null when the reply has none. */
	nlohmann::ordered_json FindFollower(const nlohmann::ordered_json& Reply, const std::string& Ip)
	{
		if (Reply.is_object() && Reply.contains("Followers") && Reply["Followers"].is_array())
		{
			for (const nlohmann::ordered_json& Follower : Reply["Followers"])
			{
				if (Follower.is_object() && Follower.value("Ip", std::string()) == Ip)
				{
					return Follower;
				}
			}
		}
		return nlohmann::ordered_json();
	}

	/** A follower's lights in a GetStatuses reply, by name; empty when it has none. */
	nlohmann::ordered_json LightsOf(const nlohmann::ordered_json& Follower)
	{
		const nlohmann::ordered_json Lights = Follower.is_object() ? Follower.value("Statuses", nlohmann::ordered_json::object()) : nlohmann::ordered_json::object();
		return Lights.is_object() ? Lights : nlohmann::ordered_json::object();
	}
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

	// The master shows each follower as its last poll found it, and a poll the follower does not answer within the
	// poll's time shows it dead. A host starting up, or starved on a loaded machine, misses a poll now and then and
	// answers the next: so the test waits for a moment in which the followers answered the polls they should answer
	// and judges them all from that one status map. A live engine always reports its engine light as 1, so a light
	// of -1 there can only be the master's "not answering".

	// Each follower reports its own address and its lights, from its first poll after its Remote Control is up.
	const FString FirstIp = UTF8_TO_TCHAR(First.GetAddress().c_str());
	const FString SecondIp = UTF8_TO_TCHAR(Second.GetAddress().c_str());
	const auto Answered = [](const TMap<FString, FEngineStatus>& Statuses, const FString& Ip) {
		return Statuses.Contains(Ip) && Statuses[Ip].Statuses.FindRef(TEXT("engine")) != -1;
	};
	TMap<FString, FEngineStatus> Seen;
	ASSERT_TRUE(Master.RunFramesUntil([&]() {
		Seen = Subsystem->GetFollowersStatusesMap();
		return Answered(Seen, FirstIp) && Answered(Seen, SecondIp);
	}, 120.0)) << First.Output() << Second.Output();
	for (const FString& Ip : {FirstIp, SecondIp})
	{
		const FEngineStatus& Status = Seen[Ip];
		EXPECT_EQ(Status.Ip, Ip);
		EXPECT_EQ(Status.Statuses.FindRef(TEXT("engine")), 1);
		EXPECT_EQ(Status.Statuses.Num(), 5);
	}
	nlohmann::ordered_json Reply = nlohmann::ordered_json::parse(Master.CallLibrary("GetStatuses").ReturnValue());
	ASSERT_EQ(Reply["Followers"].size(), 2u);

	// A trigger reaches the followers' Remote Control and is answered there.
	EXPECT_EQ(Master.CallLibrary("TriggerBluePrint", R"({"Value": 4})").ReturnValue(), "true");

	// A remote controller then sees, in one reply, the killed follower dead and the other one answering.
	First.Kill();
	ASSERT_TRUE(Master.RunFramesUntil([&]() {
		Reply = nlohmann::ordered_json::parse(Master.CallLibrary("GetStatuses").ReturnValue(), nullptr, false);
		const nlohmann::ordered_json Live = FindFollower(Reply, Second.GetAddress());
		return LightsOf(FindFollower(Reply, First.GetAddress())).value("engine", 0) == -1 && Live.is_object() && LightsOf(Live).value("engine", 0) != -1;
	}, 60.0)) << Reply.dump() << "\n" << Second.Output();
	ASSERT_EQ(Reply["Followers"].size(), 2u);
	const nlohmann::ordered_json Killed = LightsOf(FindFollower(Reply, First.GetAddress()));
	EXPECT_EQ(Killed.size(), 5u) << Killed.dump();
	for (const auto& Light : Killed.items())
	{
		EXPECT_EQ(Light.value(), -1) << Light.key() << " of the killed follower";
	}
	const nlohmann::ordered_json Live = LightsOf(FindFollower(Reply, Second.GetAddress()));
	EXPECT_EQ(Live.value("engine", 0), 1) << Live.dump();
	EXPECT_EQ(Live.size(), 5u) << Live.dump();
}
