#include "CoreMinimal.h"
#include "AjaMediaSource.h"
#include "BlackmagicCustomTimeStep.h"
#include "BlackmagicMediaSource.h"
#include "Engine/Engine.h"
#include "MediaPlayer.h"
#include "MediaTestHelpers.h"
#include "MediaTestProject.h"
#include "MediaTexture.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

// An engine whose frames are paced in real time, as the editor host paces them, feeds every card the machine's clock
// as the house reference: the cards of every engine on the machine stamp a frame with the same timecode, and a locked
// genlock runs the engine clock, and with it the engine's own timecode, on that clock. (Stepped engines keep the
// engine clock, which the other media tests check.)

namespace
{
	const FFrameRate HouseRate(25, 1);
	const int64 FramesPerDay = 86400 * 25;

	/** The machine's clock now: the frame of the day at 25 frames a second. */
	int64 MachineFrameOfDay()
	{
		return (int64)FMath::FloorToDouble(FDateTime::Now().GetTimeOfDay().GetTotalSeconds() * HouseRate.AsDecimal());
	}

	int64 FrameOfDay(const FTimecode& Timecode)
	{
		const int64 Frames = (((int64)Timecode.Hours * 60 + Timecode.Minutes) * 60 + Timecode.Seconds) * 25 + Timecode.Frames;
		return (Frames % FramesPerDay + FramesPerDay) % FramesPerDay;
	}

	/** Frames from one frame of the day on to another, across midnight too. */
	int64 FramesOnFrom(int64 From, int64 To)
	{
		return ((To - From) % FramesPerDay + FramesPerDay) % FramesPerDay;
	}

	/** Whether a frame of the day lies between two readings of the machine's clock. */
	::testing::AssertionResult IsBetween(int64 Before, int64 Frame, int64 After)
	{
		if (FramesOnFrom(Before, Frame) <= FramesOnFrom(Before, After))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "frame " << Frame << " of the day is not between the machine's " << Before << " and " << After;
	}

	/** An input playing into a texture; the timecode stamped on the frame it shows. */
	struct FHouseInput
	{
		TStrongObjectPtr<UMediaPlayer> Player;
		TStrongObjectPtr<UMediaTexture> Texture;
		TStrongObjectPtr<UMediaSource> Source;

		explicit FHouseInput(UMediaSource* InSource)
			: Player(NewObject<UMediaPlayer>())
			, Texture(NewObject<UMediaTexture>())
			, Source(InSource)
		{
			Texture->SetMediaPlayer(Player.Get());
		}

		TOptional<int64> ShownFrameOfDay() const
		{
			const TOptional<FTimecode> Timecode = Texture->GetStandInFrameTimecode();
			return Timecode.IsSet() ? TOptional<int64>(FrameOfDay(Timecode.GetValue())) : TOptional<int64>();
		}
	};

	UMediaSource* MakeBlackmagicSource(int32 Port)
	{
		UBlackmagicMediaSource* Source = NewObject<UBlackmagicMediaSource>();
		Source->MediaConfiguration = MediaTest::Input(MediaTest::Blackmagic(), 1, Port, TEXT("1080p25"));
		Source->TimecodeFormat = EMediaIOTimecodeFormat::VITC;
		return Source;
	}

	UMediaSource* MakeAjaSource(int32 Port)
	{
		UAjaMediaSource* Source = NewObject<UAjaMediaSource>();
		Source->MediaConfiguration = MediaTest::Input(MediaTest::Aja(), 1, Port, TEXT("1080p25"));
		Source->TimecodeFormat = EMediaIOTimecodeFormat::LTC;
		return Source;
	}

	/**
	 * One AJA and one Blackmagic card, on an engine paced in real time. Its clock starts at midnight, behind the
	 * machine's whenever the test runs, as an editor's clock starts at the machine's time of day and then lags it.
	 */
	class PacedHouseReferenceTest : public FMediaTestFixture
	{
	protected:
		FString GetCaptureCards() const override { return TEXT("BothVendors"); }

		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = FMediaTestFixture::GetEngineOptions();
			Options.EngineClockStart = 0.0;
			return Options;
		}

		void SetUp() override
		{
			FMediaTestFixture::SetUp();
			Engine().GetLoop().SetPacedInRealTime(true);
		}
	};
}

TEST_F(PacedHouseReferenceTest, EveryCardStampsItsFramesWithTheMachinesClock)
{
	FHouseInput Inputs[] = {FHouseInput(MakeBlackmagicSource(1)), FHouseInput(MakeAjaSource(2))};
	for (FHouseInput& Input : Inputs)
	{
		ASSERT_TRUE(Input.Player->OpenSource(Input.Source.Get()));
	}
	// Each round takes the frames that arrive after a reading of the machine's clock: stamped no earlier than it, and
	// no later than the reading once both cards have shown one.
	for (int32 Round = 0; Round < 3; ++Round)
	{
		const int64 Before = MachineFrameOfDay();
		const auto ShowsAFrameSince = [Before](const FHouseInput& Input)
		{
			const TOptional<int64> Shown = Input.ShownFrameOfDay();
			return Shown.IsSet() && FramesOnFrom(Before, Shown.GetValue()) < FramesPerDay / 2;
		};
		ASSERT_TRUE(Engine().StepFramesUntil([&]() { return ShowsAFrameSince(Inputs[0]) && ShowsAFrameSince(Inputs[1]); }, 100000)) << Round;
		const int64 After = MachineFrameOfDay();
		for (const FHouseInput& Input : Inputs)
		{
			EXPECT_TRUE(IsBetween(Before, Input.ShownFrameOfDay().GetValue(), After)) << Round << " " << TCHAR_TO_UTF8(*Input.Player->GetUrl());
		}
	}
}

TEST_F(PacedHouseReferenceTest, ALockedGenlockRunsTheEngineClockAndTimecodeOnTheHouseClock)
{
	Engine().StepFrames(1);
	EXPECT_FALSE(Engine().GetLoop().WasFrameTimedByCustomTimeStep()) << "without a genlock the engine steps, and the host paces, by itself";
	TStrongObjectPtr<UBlackmagicCustomTimeStep> TimeStep(NewObject<UBlackmagicCustomTimeStep>());
	TimeStep->MediaConfiguration = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	ASSERT_TRUE(GEngine->SetCustomTimeStep(TimeStep.Get()));
	FHouseInput Input(MakeBlackmagicSource(2));
	ASSERT_TRUE(Input.Player->OpenSource(Input.Source.Get()));
	ASSERT_TRUE(Engine().StepFramesUntil([&]() { return TimeStep->GetSynchronizationState() == ECustomTimeStepSynchronizationState::Synchronized; }, 10));

	// Each frame now starts on the house clock's next frame boundary, waited for in real time: the engine's own
	// timecode, and the frame the card delivers then, are the machine's.
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		const int64 Before = MachineFrameOfDay();
		Engine().StepFrames(1);
		const int64 After = MachineFrameOfDay();
		EXPECT_TRUE(Engine().GetLoop().WasFrameTimedByCustomTimeStep()) << Frame;
		const double EngineFrames = FApp::GetCurrentTime() * HouseRate.AsDecimal();
		EXPECT_NEAR(EngineFrames, FMath::RoundToDouble(EngineFrames), 1e-6) << Frame;
		const int64 EngineFrame = ((int64)FMath::RoundToDouble(EngineFrames)) % FramesPerDay;
		EXPECT_TRUE(IsBetween(Before, EngineFrame, After)) << Frame;
		EXPECT_TRUE(IsBetween(Before, FrameOfDay(FApp::GetTimecode()), After)) << Frame << " " << TCHAR_TO_UTF8(*FApp::GetTimecode().ToString());
		ASSERT_TRUE(Input.ShownFrameOfDay().IsSet()) << Frame;
		EXPECT_TRUE(IsBetween(EngineFrame, Input.ShownFrameOfDay().GetValue(), After)) << Frame;
	}
	EXPECT_TRUE(GEngine->SetCustomTimeStep(nullptr));
}

namespace
{
	/** The machine's time of day twelve hours on, in whole seconds (as the option takes it), and the option. */
	struct FPresetTimeOfDay
	{
		int64 Seconds = 0;
		FString Option;
	};

	FPresetTimeOfDay TwelveHoursOn()
	{
		FPresetTimeOfDay Preset;
		Preset.Seconds = ((int64)FDateTime::Now().GetTimeOfDay().GetTotalSeconds() + 12 * 3600) % 86400;
		Preset.Option = FString::Printf(TEXT("-StandInTimeOfDay=%02lld:%02lld:%02lld"), Preset.Seconds / 3600, Preset.Seconds / 60 % 60, Preset.Seconds % 60);
		return Preset;
	}

	/** A paced engine whose time of day is preset twelve hours from the machine's, as a studio presets its sync generator. */
	class PresetHouseReferenceTest : public PacedHouseReferenceTest
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = PacedHouseReferenceTest::GetEngineOptions();
			Options.ExtraCommandLine += TEXT(" ") + Preset.Option;
			return Options;
		}

		FPresetTimeOfDay Preset = TwelveHoursOn();
	};
}

TEST_F(PresetHouseReferenceTest, ThePresetTimeOfDayIsTheHouseClockAndRunsOnInRealTime)
{
	// The engine took the preset a moment after it was written, in whole seconds: its house clock is the machine's
	// twelve hours on, up to a second and a half behind. Each round waits for a frame stamped after the machine's
	// clock twelve hours on, which the card delivers no later than it.
	const int64 Shift = 12 * 3600 * 25;
	FHouseInput Input(MakeBlackmagicSource(1));
	ASSERT_TRUE(Input.Player->OpenSource(Input.Source.Get()));
	for (int32 Round = 0; Round < 3; ++Round)
	{
		const int64 Before = (MachineFrameOfDay() + Shift) % FramesPerDay;
		const auto ShowsAFrameSince = [&]()
		{
			const TOptional<int64> Shown = Input.ShownFrameOfDay();
			return Shown.IsSet() && FramesOnFrom(Before, Shown.GetValue()) < FramesPerDay / 2;
		};
		ASSERT_TRUE(Engine().StepFramesUntil(ShowsAFrameSince, 100000)) << Round;
		const int64 After = (MachineFrameOfDay() + Shift) % FramesPerDay;
		EXPECT_TRUE(IsBetween(Before, Input.ShownFrameOfDay().GetValue(), After)) << Round;
	}
	// The engine clock started at the preset time of day.
	EXPECT_GE(FApp::GetCurrentTime(), (double)Preset.Seconds);
}
