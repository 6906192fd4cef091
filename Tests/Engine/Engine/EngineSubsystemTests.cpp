#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "EngineTestProject.h"
#include "LogCapture.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"
#include "UObject/SoftObjectPath.h"
#include <gtest/gtest.h>

namespace
{
	const TCHAR* const FixtureModule = TEXT("EngineTestSubsystems");

	UClass* FixtureClass(const TCHAR* Name)
	{
		return FSoftClassPath(FString::Printf(TEXT("/Script/EngineTestSubsystems.%s"), Name)).TryLoadClass<UEngineSubsystem>();
	}

	/** Whether the fixture module loads before the engine object exists or after the engine started. */
	class EngineSubsystemTest : public ::testing::TestWithParam<bool>
	{
	};
}

TEST_P(EngineSubsystemTest, MadeForTheirModuleAndDeinitialisedBeforeModulesShutDown)
{
	const bool bLoadBeforeInit = GetParam();
	FLogCapture Log;
	FModuleManager::Get().AddBinariesDirectory(TEXT(ENGINE_FIXTURE_DIR), false);
	FEngineTestOptions Options = EngineTestProjectOptions();
	if (bLoadBeforeInit)
	{
		Options.BeforeInit = []() { ASSERT_NE(FModuleManager::Get().LoadModule(FixtureModule), nullptr); };
	}
	FScopedTestEngine TestEngine(Options);
	ASSERT_TRUE(TestEngine.IsRunning());
	if (!bLoadBeforeInit)
	{
		EXPECT_EQ(Log.Count(TEXT("EngineTestSubsystem Initialize")), 0);
		ASSERT_NE(FModuleManager::Get().LoadModule(FixtureModule), nullptr);
		// Made once the module started, not while it was still starting.
		EXPECT_LT(Log.IndexOf(TEXT("EngineTestSubsystems StartupModule")), Log.IndexOf(TEXT("EngineTestDependencySubsystem Initialize")));
	}

	UClass* SubsystemClass = FixtureClass(TEXT("EngineTestSubsystem"));
	ASSERT_NE(SubsystemClass, nullptr);
	UEngineSubsystem* Subsystem = GEngine->GetEngineSubsystemBase(SubsystemClass);
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetOuter(), GEngine);
	EXPECT_NE(GEngine->GetEngineSubsystemBase(FixtureClass(TEXT("EngineTestDependencySubsystem"))), nullptr);
	EXPECT_EQ(GEngine->GetEngineSubsystemBase(FixtureClass(TEXT("EngineTestDeclinedSubsystem"))), nullptr);
	EXPECT_EQ(Log.Count(TEXT("EngineTestSubsystem Initialize")), 1);
	EXPECT_EQ(Log.Count(TEXT("EngineTestDependencySubsystem Initialize")), 1) << "made once, though asked for twice";
	EXPECT_EQ(Log.Count(TEXT("EngineTestDeclinedSubsystem Initialize")), 0);
	EXPECT_EQ(Log.Count(TEXT("EngineTestAbstractSubsystem Initialize")), 0);
	EXPECT_LT(Log.IndexOf(TEXT("EngineTestDependencySubsystem Initialize")), Log.IndexOf(TEXT("EngineTestSubsystem Initialize")));

	TestEngine.StepFrames(2);
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(GEngine->GetEngineSubsystemBase(SubsystemClass), Subsystem) << "the engine keeps its subsystems alive";

	const FDelegateHandle PreExitHandle = FCoreDelegates::OnEnginePreExit.AddLambda([]() { UE_LOG(LogTemp, Log, TEXT("Test saw OnEnginePreExit")); });
	TestEngine.Shutdown();
	FCoreDelegates::OnEnginePreExit.Remove(PreExitHandle);
	const int32 PreExit = Log.IndexOf(TEXT("Test saw OnEnginePreExit"));
	const int32 SubsystemEnd = Log.IndexOf(TEXT("EngineTestSubsystem Deinitialize"));
	const int32 DependencyEnd = Log.IndexOf(TEXT("EngineTestDependencySubsystem Deinitialize"));
	const int32 ModuleEnd = Log.IndexOf(TEXT("EngineTestSubsystems ShutdownModule"));
	ASSERT_NE(PreExit, INDEX_NONE);
	ASSERT_NE(SubsystemEnd, INDEX_NONE);
	ASSERT_NE(DependencyEnd, INDEX_NONE);
	ASSERT_NE(ModuleEnd, INDEX_NONE);
	EXPECT_LT(PreExit, SubsystemEnd);
	EXPECT_LT(SubsystemEnd, DependencyEnd) << "a subsystem ends before the one it depends on";
	EXPECT_LT(DependencyEnd, ModuleEnd) << "subsystems end before their module shuts down";
	EXPECT_EQ(GEngine, nullptr);
}

INSTANTIATE_TEST_SUITE_P(ModuleLoadTime, EngineSubsystemTest, ::testing::Values(true, false),
	[](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "LoadedBeforeEngineInit" : "LoadedAfterEngineStart"; });
