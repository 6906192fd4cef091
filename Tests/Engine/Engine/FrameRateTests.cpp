#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EngineTestHelpers.h"
#include "EngineTestProject.h"
#include "LogCapture.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	struct FConfiguredRateCase
	{
		const char* Name;
		/** The project's lines of the engine section. */
		const char* EngineSection;
		/** Part of the error reported. */
		const TCHAR* Error;
	};

	void PrintTo(const FConfiguredRateCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class ConfiguredFrameRate : public ::testing::TestWithParam<FConfiguredRateCase>
	{
	};
}

TEST_P(ConfiguredFrameRate, ARateTheEngineCannotRunIsRefusedWithAnErrorAndTheEnginesOwnKept)
{
	// A zero or infinite rate made each frame take no time (the host spun); a tiny one made a frame last for days.
	FTestTempDirectory Temp;
	const std::filesystem::path Project = std::filesystem::path(Temp.Path()) / "Project";
	std::filesystem::copy(ENGINE_TEST_PROJECT_DIR, Project, std::filesystem::copy_options::recursive);
	std::ofstream(Project / "Config" / "DefaultEngine.ini", std::ios::trunc) << "[/Script/Engine.Engine]\nbUseFixedFrameRate=True\n" << GetParam().EngineSection;

	FLogCapture Log;
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(Project.string().c_str());
	FScopedTestEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	EXPECT_TRUE(Log.Contains(GetParam().Error, TEXT("LogEngine"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FLOAT_EQ(GEngine->FixedFrameRate, 30.f);
	EXPECT_NEAR(Engine.GetLoop().GetFixedDeltaSeconds(), 1.0 / 30.0, 1e-7);
	EXPECT_EQ(GEngine->DefaultTimecodeFrameRate, FFrameRate(30, 1));
	Engine.StepFrames(2);
	EXPECT_EQ(Engine.GetLoop().GetFrameCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Rates, ConfiguredFrameRate,
	::testing::Values(
		FConfiguredRateCase {"Zero", "FixedFrameRate=0\n", TEXT("FixedFrameRate=0 in [/Script/Engine.Engine] is not a frame rate the engine can run (1 to 1000 frames a second): keeping 30.")},
		FConfiguredRateCase {"Infinite", "FixedFrameRate=inf\n", TEXT("FixedFrameRate=inf in [/Script/Engine.Engine] is not a frame rate the engine can run")},
		FConfiguredRateCase {"NotANumber", "FixedFrameRate=nan\n", TEXT("in [/Script/Engine.Engine] is not a frame rate the engine can run")},
		FConfiguredRateCase {"Tiny", "FixedFrameRate=0.000001\n", TEXT("FixedFrameRate=1e-06 in [/Script/Engine.Engine] is not a frame rate the engine can run")},
		FConfiguredRateCase {"Negative", "FixedFrameRate=-25\n", TEXT("FixedFrameRate=-25 in [/Script/Engine.Engine] is not a frame rate the engine can run")},
		FConfiguredRateCase {"TimecodeWithoutDenominator", "DefaultTimecodeFrameRate=(Numerator=25,Denominator=0)\n",
			TEXT("DefaultTimecodeFrameRate=25/0 in [/Script/Engine.Engine] is not a frame rate the engine can run: keeping 30 fps.")}),
	[](const ::testing::TestParamInfo<FConfiguredRateCase>& Info) { return std::string(Info.param.Name); });

TEST(FrameRate, ARateSetWhileRunningThatCannotRunKeepsTheLastStepWithOneError)
{
	FScopedTestEngine Engine(EngineTestProjectOptions());
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_FLOAT_EQ(Engine.GetLoop().GetFixedDeltaSeconds(), 0.04f);

	FLogCapture Log;
	for (const float Rate : {INFINITY, 0.f, 0.000001f, NAN})
	{
		GEngine->FixedFrameRate = Rate;
		EXPECT_FLOAT_EQ(Engine.GetLoop().GetFixedDeltaSeconds(), 0.04f) << Rate;
		Engine.StepFrames(3);
	}
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogEngine")), 1) << "reported when refused, not every frame\n" << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(TEXT("Fixed frame rate inf is not one the engine can run (1 to 1000 frames a second): keeping 25."), TEXT("LogEngine"), ELogVerbosity::Error));

	GEngine->FixedFrameRate = 50.f;
	EXPECT_FLOAT_EQ(Engine.GetLoop().GetFixedDeltaSeconds(), 0.02f);
}
