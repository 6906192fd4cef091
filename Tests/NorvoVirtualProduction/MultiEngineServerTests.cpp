#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProductionEditor.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
	const TCHAR* const StartedLine = TEXT("Started Norvo Virtual Production server");
	/** The port every engine's server receives on. */
	const int ServerPort = 10001;

	/** Whether the engines' port is free on Address: it is not while a server listens there. */
	bool IsPortFree(const std::string& Address)
	{
		NorvoTest::FUdpPeer Probe;
		return Probe.Bind(Address, ServerPort);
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
		std::string OwnAddress = NorvoTest::MakeRandomLoopbackAddress();
		TUniquePtr<FScopedTestEngine> Engine;

		void SetUp() override
		{
			Engine = MakeUnique<FScopedTestEngine>(MakeOptionsOnOwnAddress(Project, OwnAddress));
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
	EXPECT_FALSE(Log.Contains(StartedLine)) << "four seconds of engine time";
	EXPECT_TRUE(IsPortFree(OwnAddress));

	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Log.Contains(StartedLine); }, 4, 0.5f)) << "six seconds of engine time";
	EXPECT_FALSE(IsPortFree(OwnAddress)) << "the server listens on the engine's own address";
	Engine->StepFrames(20, 0.5f);
	EXPECT_EQ(Log.Count(StartedLine, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Log), 1);

	Engine->Shutdown();
	EXPECT_TRUE(IsPortFree(OwnAddress)) << "the server stopped with the runtime module";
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
	EXPECT_TRUE(IsPortFree(OwnAddress));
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
			ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Log.Contains(StartedLine); }, 20, 0.5f)) << TCHAR_TO_UTF8(*Log.Dump());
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

		/** Reads the answers already waiting, and those that come within QuietMs of the last; how many there were. */
		int DrainAnswers(int QuietMs = 0)
		{
			int Answers = 0;
			while (OtherEngine.Receive(QuietMs).rfind("NVPS1 timecode ", 0) == 0)
			{
				++Answers;
			}
			return Answers;
		}
	};
}

// The engine's own address reaches the maker's library through its configuration, as the editor host passes it on.
TEST_F(MultiEngineServerWithAnEngine, ListensOnTheEnginesOwnAddressOnly)
{
	EXPECT_TRUE(AskForTimecode());
	// Had the server taken every address, the port would be taken on every other address too.
	NorvoTest::FUdpPeer Neighbour;
	EXPECT_TRUE(Neighbour.Bind(NorvoTest::MakeRandomLoopbackAddress(), ServerPort));
}

// A burst of commands from another engine writes a line or two of each kind, not one a command; and it queues one play
// for the game thread at a time, not one a datagram.
TEST_F(MultiEngineServerWithAnEngine, ABurstOfCommandsWritesOneLineOfEachKind)
{
	// The server writes a line of each kind per five seconds; a loaded machine can stretch the bursts over several.
	const double PeerLogIntervalSeconds = 5.0;
	const double BurstStart = FPlatformTime::Seconds();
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
	// Most of the answers come after the burst, as the server works through what its socket kept of it; an answer does
	// not say which question it answers, so they are counted until none came for a second.
	Answers += DrainAnswers(1000);
	EXPECT_GE(Answers, 20) << "the server answered the burst";
	EXPECT_TRUE(AskForTimecode()) << "the server answers after the burst";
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

	// One line of each kind per interval the bursts spanned, and one more when they crossed the turn of an interval;
	// thousands of commands would otherwise have written thousands of lines.
	const int32 Intervals = FMath::CeilToInt((FPlatformTime::Seconds() - BurstStart) / PeerLogIntervalSeconds);
	const int32 MostLines = Intervals + 1;
	EXPECT_GE(Log.Count(TEXT("Sending timecode")), 1);
	EXPECT_LE(Log.Count(TEXT("Sending timecode")), MostLines) << "after " << Answers << " answers";
	EXPECT_GE(Log.Count(TEXT("A PIE session already running"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning), 1);
	EXPECT_LE(Log.Count(TEXT("A PIE session already running")), MostLines);
	EXPECT_EQ(Log.Count(TEXT("Play in editor started"), TEXT("LogNorvoVirtualProduction")), 1);
}
