#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/SystemTimeTimecodeProvider.h"
#include "EngineTestHelpers.h"
#include "EngineTestProject.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include <gtest/gtest.h>

// The engine's timecode reads the time of day: it starts again at midnight while the engine clock counts on, and the
// stand-in's -StandInTimeOfDay presets the time of day the engine starts at.

TEST(EngineTimeOfDay, TheSystemTimecodeStartsAgainAtMidnightWhileTheEngineClockCountsOn)
{
	// The project runs at 25 frames a second; its clock starts two frames before midnight.
	FEngineTestOptions Options = EngineTestProjectOptions();
	Options.EngineClockStart = 86400.0 - 0.08;
	FScopedTestEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	ASSERT_TRUE(GEngine->GetTimecodeProvider()->IsA<USystemTimeTimecodeProvider>());
	const FTimecode Expected[] = {FTimecode(23, 59, 59, 24, false), FTimecode(0, 0, 0, 0, false), FTimecode(0, 0, 0, 1, false), FTimecode(0, 0, 0, 2, false)};
	for (const FTimecode& Timecode : Expected)
	{
		Engine.StepFrames(1);
		EXPECT_EQ(FApp::GetTimecode(), Timecode) << TCHAR_TO_UTF8(*FApp::GetTimecode().ToString());
	}
	EXPECT_NEAR(FApp::GetCurrentTime(), 86400.08, 1e-6);

	struct FCase
	{
		double Seconds;
		FFrameRate Rate;
		FTimecode Timecode;
	};
	const FCase Cases[] = {
		// Summed frame steps a hair short of midnight mean midnight.
		{86400.0 - 1e-9, FFrameRate(25, 1), FTimecode(0, 0, 0, 0, false)},
		{2 * 86400.0 + 3600.0, FFrameRate(50, 1), FTimecode(1, 0, 0, 0, false)},
		// A day of drop-frame timecode is 2589408 frames of 29.97 (2.59 short of the clock's day) and 5178816 of 59.94
		// (5.18 short): its labels start again before the clock's midnight and go on from there, never in a 24th hour.
		{86399.95, FFrameRate(30000, 1001), FTimecode(0, 0, 0, 1, true)},
		{86400.0 + 1.001, FFrameRate(30000, 1001), FTimecode(0, 0, 1, 2, true)},
		{86400.0 + 1.001, FFrameRate(60000, 1001), FTimecode(0, 0, 1, 5, true)},
		// The engine clock's frames count on past the day: 71 frames after the new day's first comes 00:00:02;11.
		{(2589408.0 + 71.0) * 1.001 / 30.0, FFrameRate(30000, 1001), FTimecode(0, 0, 2, 11, true)},
	};
	for (const FCase& Case : Cases)
	{
		const FTimecode Timecode = USystemTimeTimecodeProvider::GenerateFrameTime(Case.Seconds, Case.Rate, true).ToTimecode();
		EXPECT_EQ(Timecode, Case.Timecode) << Case.Seconds << " s: " << TCHAR_TO_UTF8(*Timecode.ToString());
	}
}

TEST(EngineTimeOfDay, TheStandInTimeOfDayOptionPresetsTheTimeOfDayTheEngineClockStartsAt)
{
	FEngineTestOptions Options = EngineTestProjectOptions();
	Options.ExtraCommandLine = TEXT("-StandInTimeOfDay=22:30");
	FScopedTestEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	Engine.StepFrames(1);
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(22, 30, 0, 1, false));
	// The machine's clock, shifted so that it read 22:30 as the engine started: the capture cards' house reference.
	const double MachineTimeOfDay = FDateTime::Now().GetTimeOfDay().GetTotalSeconds();
	EXPECT_NEAR(Engine.GetLoop().GetTimeOfDayShift(), 22.5 * 3600.0 - MachineTimeOfDay, 5.0);
}
