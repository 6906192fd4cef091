#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
	const TCHAR* const StartedLine = TEXT("Started Norvo Virtual Production server");
	/** The port every engine's server receives on. */
	const int ServerPort = 10001;

	norvo::NorvoVirtualProductionServer* Server()
	{
		return norvo::NorvoVirtualProductionServer::instance();
	}

	/** The engine's own address for a test, given to it as -multihome: its server then meets no other on the port. */
	FEngineTestOptions MakeOptionsOnOwnAddress(const FNorvoTestProject& Project, const std::string& Address)
	{
		FEngineTestOptions Options = Project.MakeOptions();
		Options.ExtraCommandLine = FString::Printf(TEXT("-multihome=%s"), UTF8_TO_TCHAR(Address.c_str()));
		return Options;
	}

	/** Who asks for the bridge first: the manager's first tick on the game thread, or another thread before it. */
	enum class EFirstAsker
	{
		GameThread,
		OtherThread,
	};

	void PrintTo(EFirstAsker Asker, std::ostream* Stream)
	{
		*Stream << (Asker == EFirstAsker::GameThread ? "GameThread" : "OtherThread");
	}

	/** An editor on a project that leaves the multi-engine server on, as projects do by default. */
	class MultiEngineServer : public ::testing::TestWithParam<EFirstAsker>
	{
	protected:
		FLogCapture Log;
		FNorvoTestProject Project;
		TUniquePtr<FScopedTestEngine> Engine;

		void SetUp() override
		{
			Engine = MakeUnique<FScopedTestEngine>(MakeOptionsOnOwnAddress(Project, NorvoTest::MakeRandomLoopbackAddress()));
			ASSERT_TRUE(Engine->IsRunning());
			if (GetParam() == EFirstAsker::OtherThread)
			{
				std::thread([]() { FNorvoVirtualProductionServer::Get(); }).join();
			}
		}

		void TearDown() override
		{
			Engine.Reset();
		}
	};
}

TEST_P(MultiEngineServer, StartsOnceFramesRanForFiveSecondsOfEngineTimeAndStopsWithTheRuntimeModule)
{
	Engine->StepFrames(8, 0.5f);
	ASSERT_TRUE(FNorvoVirtualProductionServer::IsCreated());
	EXPECT_FALSE(Server()->isRunning()) << "four seconds of engine time";
	EXPECT_FALSE(Log.Contains(StartedLine));

	ASSERT_TRUE(Engine->StepFramesUntil([]() { return Server()->isRunning(); }, 4, 0.5f)) << "six seconds of engine time";
	Engine->StepFrames(20, 0.5f);
	EXPECT_EQ(Log.Count(StartedLine, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Log), 1);

	Engine->Shutdown();
	EXPECT_FALSE(Server()->isRunning());
}

TEST_P(MultiEngineServer, NeverStartsOnceTheRuntimeModuleShutDown)
{
	if (GetParam() == EFirstAsker::GameThread)
	{
		Engine->StepFrames(1, 0.5f);
		ASSERT_TRUE(FNorvoVirtualProductionServer::IsCreated());
	}
	Engine->Shutdown();
	// A request from another thread may still wait in the game thread's queue; the core ticker is all that could
	// start the server then. Asking for the bridge again schedules nothing either.
	FStandInEngineLoop::PumpGameThread();
	FTicker::GetCoreTicker().Tick(10.f);
	FNorvoVirtualProductionServer::Get();
	FTicker::GetCoreTicker().Tick(10.f);
	EXPECT_FALSE(Server()->isRunning());
	EXPECT_FALSE(Log.Contains(StartedLine)) << TCHAR_TO_UTF8(*Log.Dump());
}

INSTANTIATE_TEST_SUITE_P(FirstAsked, MultiEngineServer, ::testing::Values(EFirstAsker::GameThread, EFirstAsker::OtherThread),
	[](const ::testing::TestParamInfo<EFirstAsker>& Info) { return std::string(Info.param == EFirstAsker::GameThread ? "OnTheGameThread" : "OnAnotherThread"); });

namespace
{
	/**
	 * An editor on an address of its own whose project names one other engine, itself on a loopback address of the
	 * test's own; the server runs once the fixture is set up.
	 */
	class MultiEngineServerWithAnEngine : public ::testing::Test
	{
	protected:
		FLogCapture Log;
		NorvoTest::FUdpPeer OtherEngine;
		std::string OtherAddress = NorvoTest::MakeRandomLoopbackAddress();
		std::string OwnAddress = NorvoTest::MakeRandomLoopbackAddress();
		FNorvoTestProject Project{"[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\n+OtherMultiEngineIps=" + OtherAddress + "\n"};
		TUniquePtr<FScopedTestEngine> Engine;

		void SetUp() override
		{
			ASSERT_TRUE(OtherEngine.Bind(OtherAddress, 0));
			Engine = MakeUnique<FScopedTestEngine>(MakeOptionsOnOwnAddress(Project, OwnAddress));
			ASSERT_TRUE(Engine->IsRunning());
			ASSERT_TRUE(Engine->StepFramesUntil([]() { return Server()->isRunning(); }, 20, 0.5f)) << TCHAR_TO_UTF8(*Log.Dump());
		}

		void TearDown() override
		{
			Engine.Reset();
		}

		/**
		 * Asks the server for the timecode until it answers, a few times in case a datagram was lost in a burst. The
		 * server takes datagrams in order: once it answered, it has dealt with everything sent before.
		 */
		bool AskForTimecode()
		{
			for (int Attempt = 0; Attempt < 10; ++Attempt)
			{
				if (OtherEngine.SendTo(OwnAddress, ServerPort, "NVPS1 timecode?") && OtherEngine.Receive(1000).rfind("NVPS1 timecode ", 0) == 0)
				{
					return true;
				}
			}
			return false;
		}

		/** Reads the answers already waiting; how many there were. */
		int DrainAnswers()
		{
			int Answers = 0;
			while (OtherEngine.Receive(0).rfind("NVPS1 timecode ", 0) == 0)
			{
				++Answers;
			}
			return Answers;
		}
	};
}

TEST_F(MultiEngineServerWithAnEngine, ListensOnTheEnginesOwnAddressOnly)
{
	EXPECT_EQ(FNorvoVirtualProductionServer::Get().GetListenAddress(), UTF8_TO_TCHAR(OwnAddress.c_str()));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The Norvo Virtual Production server listens on %s:%d"), UTF8_TO_TCHAR(OwnAddress.c_str()), ServerPort)));
	EXPECT_TRUE(AskForTimecode());
	// Had the server taken every address, the port would be taken on every other address too.
	NorvoTest::FUdpPeer Neighbour;
	EXPECT_TRUE(Neighbour.Bind(NorvoTest::MakeRandomLoopbackAddress(), ServerPort));
}

// A burst of commands from another engine writes a line or two of each kind, not one a command; and it queues one play
// for the game thread at a time, not one a datagram.
TEST_F(MultiEngineServerWithAnEngine, ABurstOfCommandsWritesOneLineOfEachKind)
{
	int Answers = 0;
	for (int Index = 0; Index < 2000; ++Index)
	{
		ASSERT_TRUE(OtherEngine.SendTo(OwnAddress, ServerPort, "NVPS1 timecode?"));
		ASSERT_TRUE(OtherEngine.SendTo(OwnAddress, ServerPort, "NVPS1 play"));
		if (Index % 100 == 0)
		{
			Answers += DrainAnswers();
		}
	}
	ASSERT_TRUE(AskForTimecode());
	Answers += 1 + DrainAnswers();
	EXPECT_GE(Answers, 20) << "the server answered the burst";
	ASSERT_TRUE(Engine->StepFramesUntil([]() { return INorvoVirtualProductionEditor::Get().IsPlayInEditor(); }, 10));
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);

	// While the session plays, every play only warns: frames in between let each queued one run.
	for (int Round = 0; Round < 20; ++Round)
	{
		for (int Index = 0; Index < 50; ++Index)
		{
			ASSERT_TRUE(OtherEngine.SendTo(OwnAddress, ServerPort, "NVPS1 play"));
		}
		ASSERT_TRUE(AskForTimecode());
		Engine->StepFrames(1);
	}
	EXPECT_TRUE(INorvoVirtualProductionEditor::Get().IsPlayInEditor());

	// The bursts took moments, not several intervals: one line each, or two when they spanned the turn of an interval.
	EXPECT_GE(Log.Count(TEXT("Sending timecode")), 1);
	EXPECT_LE(Log.Count(TEXT("Sending timecode")), 2) << "after " << Answers << " answers";
	EXPECT_GE(Log.Count(TEXT("A PIE session already running"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning), 1);
	EXPECT_LE(Log.Count(TEXT("A PIE session already running")), 2);
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);
}

namespace
{
	struct FListenCase
	{
		const char* Name;
		/** The engine's -multihome, if any. */
		const char* Multihome;
		TArray<FString> OtherEngines;
		FString PreviewEngine;
		/** Addresses given through the bridge, as the function library's SetBroadcastIps does. */
		TArray<FIPv4Address> BroadcastIps;
		const TCHAR* Expected;
	};

	void PrintTo(const FListenCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class MultiEngineListenAddress : public ::testing::TestWithParam<FListenCase>
	{
	};
}

// The server is reachable from other machines only when an engine on another machine is to talk to it.
TEST_P(MultiEngineListenAddress, FollowsTheEnginesOwnAddressOrTheOtherEngines)
{
	const FListenCase& Case = GetParam();
	FNorvoTestProject Project(GNorvoQuietMultiEngine);
	FEngineTestOptions Options = Project.MakeOptions();
	if (Case.Multihome)
	{
		Options.ExtraCommandLine = FString(TEXT("-multihome=")) + Case.Multihome;
	}
	FScopedTestEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	Settings->OtherMultiEngineIps = Case.OtherEngines;
	Settings->PreviewEngineIpAddress = Case.PreviewEngine;
	FNorvoVirtualProductionServer::Get().SetIps(Case.BroadcastIps);

	EXPECT_EQ(FNorvoVirtualProductionServer::Get().GetListenAddress(), Case.Expected);

	Settings->OtherMultiEngineIps.Reset();
	Settings->PreviewEngineIpAddress.Reset();
	FNorvoVirtualProductionServer::Get().SetIps({});
}

INSTANTIATE_TEST_SUITE_P(Settings, MultiEngineListenAddress,
	::testing::Values(
		FListenCase {"NoOtherEngine", nullptr, {}, FString(), {}, TEXT("127.0.0.1")},
		FListenCase {"OtherEnginesOnThisMachine", nullptr, {TEXT("127.0.0.2"), TEXT("127.0.0.3")}, FString(), {}, TEXT("127.0.0.1")},
		FListenCase {"AnOtherEngineElsewhere", nullptr, {TEXT("127.0.0.2"), TEXT("10.0.0.2")}, FString(), {}, TEXT("0.0.0.0")},
		FListenCase {"APreviewEngineElsewhere", nullptr, {}, TEXT("192.168.1.20"), {}, TEXT("0.0.0.0")},
		FListenCase {"BroadcastAddressesElsewhere", nullptr, {}, FString(), {FIPv4Address(10, 0, 0, 7)}, TEXT("0.0.0.0")},
		FListenCase {"AddressesThatAreNotAddresses", nullptr, {TEXT("stage-b")}, TEXT("preview"), {}, TEXT("127.0.0.1")},
		FListenCase {"OwnAddressWithoutOthers", "127.0.0.5", {}, FString(), {}, TEXT("127.0.0.5")},
		FListenCase {"OwnAddressWithOthersElsewhere", "192.168.1.10", {TEXT("10.0.0.2")}, FString(), {}, TEXT("192.168.1.10")}),
	[](const ::testing::TestParamInfo<FListenCase>& Info) { return std::string(Info.param.Name); });
