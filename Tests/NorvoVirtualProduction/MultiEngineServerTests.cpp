#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include <gtest/gtest.h>

namespace
{
	const TCHAR* const StartedLine = TEXT("Started Norvo Virtual Production server");

	/**
	 * An editor on a project that leaves the multi-engine server on, as projects do by default; the server binds a
	 * loopback address of the test's own.
	 */
	class MultiEngineServer : public ::testing::Test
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
			// The manager's first tick creates the bridge, which schedules the start from that frame on.
			Engine->StepFrames(1, 0.5f);
			ASSERT_TRUE(FNorvoVirtualProductionServer::IsCreated());
		}

		void TearDown() override
		{
			Engine.Reset();
			Server()->setBindAddress(nullptr);
		}
	};
}

TEST_F(MultiEngineServer, StartsOnceFramesRanForFiveSecondsOfEngineTimeAndStopsWithTheRuntimeModule)
{
	Engine->StepFrames(7, 0.5f);
	EXPECT_FALSE(Server()->isRunning()) << "four seconds of engine time";
	EXPECT_FALSE(Log.Contains(StartedLine));

	ASSERT_TRUE(Engine->StepFramesUntil([]() { return Server()->isRunning(); }, 4, 0.5f)) << "six seconds of engine time";
	Engine->StepFrames(20, 0.5f);
	EXPECT_EQ(Log.Count(StartedLine, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Log), 1);

	Engine->Shutdown();
	EXPECT_FALSE(Server()->isRunning());
}

TEST_F(MultiEngineServer, NeverStartsOnceTheRuntimeModuleShutDown)
{
	Engine->Shutdown();
	// The core ticker is all that could start it; asking for the bridge again schedules nothing either.
	FTicker::GetCoreTicker().Tick(10.f);
	FNorvoVirtualProductionServer::Get();
	FTicker::GetCoreTicker().Tick(10.f);
	EXPECT_FALSE(Server()->isRunning());
	EXPECT_FALSE(Log.Contains(StartedLine)) << TCHAR_TO_UTF8(*Log.Dump());
}
