#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	const TCHAR* const StartedLine = TEXT("Started Norvo Virtual Production server");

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

	/**
	 * An editor on a project that leaves the multi-engine server on, as projects do by default; the server binds a
	 * loopback address of the test's own.
	 */
	class MultiEngineServer : public ::testing::TestWithParam<EFirstAsker>
	{
	protected:
		FLogCapture Log;
		FNorvoTestProject Project;
		TUniquePtr<FScopedTestEngine> Engine;

		static norvo::NorvoVirtualProductionServer* Server()
		{
			return norvo::NorvoVirtualProductionServer::instance();
		}

		void SetUp() override
		{
			ASSERT_TRUE(Server()->setBindAddress(NorvoTest::MakeRandomLoopbackAddress().c_str()));
			Engine = MakeUnique<FScopedTestEngine>(Project.MakeOptions());
			ASSERT_TRUE(Engine->IsRunning());
			if (GetParam() == EFirstAsker::OtherThread)
			{
				std::thread([]() { FNorvoVirtualProductionServer::Get(); }).join();
			}
		}

		void TearDown() override
		{
			Engine.Reset();
			Server()->setBindAddress(nullptr);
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
