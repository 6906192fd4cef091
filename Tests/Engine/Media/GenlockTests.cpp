/*
 * Tests the Blackmagic and AJA genlocked custom time steps: installing one through
 * GEngine->SetCustomTimeStep, the synchronization states it passes through frame by frame, and how
 * it paces FApp's delta and current time once locked. It also checks how a time step fails when
 * the card or the loaded description refuses it. StepAndRecord steps the fixture's engine one
 * frame at a time and samples after each step, so each record describes the frame just finished.
 * Each case removes its time step with SetCustomTimeStep(nullptr), so the engine returns to its
 * own pace before the next one.
 */
#include "CoreMinimal.h"
#include "AjaCustomTimeStep.h"
#include "AjaDeviceProvider.h"
#include "BlackmagicCustomTimeStep.h"
#include "BlackmagicDeviceProvider.h"
#include "Engine/Engine.h"
#include "LogCapture.h"
#include "MediaTestHelpers.h"
#include "MediaTestProject.h"
#include "Misc/App.h"
#include "StandInCaptureCards.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

namespace
{

	/** The state and engine step of each frame. */
	struct FFrameRecord
	{
		ECustomTimeStepSynchronizationState State;
		double DeltaSeconds;
		// FApp's current time after the step; the locked frames are checked against the card's
		// frame boundaries.
		double CurrentSeconds;
	};

	TArray<FFrameRecord> StepAndRecord(FScopedTestEngine& Engine, UEngineCustomTimeStep* TimeStep, int32 Frames)
	{
		TArray<FFrameRecord> Records;
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Engine.StepFrames(1);
			// The values are read after StepFrames returns, so record N holds the state at the end
			// of frame N.
			Records.Add({TimeStep->GetSynchronizationState(), FApp::GetDeltaTime(), FApp::GetCurrentTime()});
		}
		return Records;
	}

	/** Whether a time lies on a frame boundary of the rate. */
	bool OnBoundary(double Seconds, double Rate)
	{
		const double Frames = Seconds * Rate;
		// Converts the time to frames at the rate and allows 1e-6 of a frame for rounding. For
		// example, 0.46 s at 50 gives 23.0, on a boundary, while 0.47 s gives 23.5, off one.
		return FMath::Abs(Frames - FMath::RoundToDouble(Frames)) < 1e-6;
	}

	class GenlockTest : public FMediaTestFixture
	{
	};

	// Parameterised by a description name, which GetCaptureCards hands to the fixture as its
	// capture-card description.
	class GenlockDescriptionTest : public FMediaTestFixture, public ::testing::WithParamInterface<const TCHAR*>
	{
	protected:
		FString GetCaptureCards() const override { return GetParam(); }
	};
}

TEST_F(GenlockTest, TheGenlockSynchronizesThenPacesTheEngineAtTheCardsRate)
{
	TStrongObjectPtr<UBlackmagicCustomTimeStep> TimeStep(NewObject<UBlackmagicCustomTimeStep>());
	TimeStep->MediaConfiguration = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p50"));
	ASSERT_TRUE(GEngine->SetCustomTimeStep(TimeStep.Get()));
	EXPECT_EQ(GEngine->GetCustomTimeStep(), TimeStep.Get());
	// Installing succeeds at once, but the state starts at Synchronizing and no sync data exists
	// yet.
	EXPECT_EQ(TimeStep->GetSynchronizationState(), ECustomTimeStepSynchronizationState::Synchronizing);
	EXPECT_EQ(TimeStep->GetFixedFrameRate(), FFrameRate(50, 1));
	EXPECT_FALSE(TimeStep->IsLastSyncDataValid());

	// The card's genlock takes three frames to lock; the engine steps at its own 25 frames a second until then,
	// and from then on each frame ends on the card's next frame, 1/50 s later.
	const TArray<FFrameRecord> Records = StepAndRecord(Engine(), TimeStep.Get(), 8);
	for (int32 Frame = 0; Frame < Records.Num(); ++Frame)
	{
		// Records 0 and 1 are still synchronizing, so the lock shows from index 2, the third
		// frame, on.
		const bool bLocked = Frame >= 2;
		EXPECT_EQ(Records[Frame].State, bLocked ? ECustomTimeStepSynchronizationState::Synchronized : ECustomTimeStepSynchronizationState::Synchronizing) << Frame;
		if (bLocked)
		{
			EXPECT_TRUE(OnBoundary(Records[Frame].CurrentSeconds, 50.0)) << Frame;
		}
		// The delta of frame 2 is not checked, because it spans the change from the engine's own
		// pace to the card's boundary. Unlocked frames step 1/25 = 0.04 s, and locked frames from
		// index 3 on step 1/50 = 0.02 s.
		if (Frame >= 3 || !bLocked)
		{
			EXPECT_NEAR(Records[Frame].DeltaSeconds, bLocked ? 0.02 : 0.04, 1e-9) << Frame;
		}
	}
	EXPECT_TRUE(TimeStep->IsLastSyncDataValid());
	// Once locked, each frame advanced the card's sync count by exactly the one expected.
	EXPECT_EQ(TimeStep->GetLastSyncCountDelta(), 1u);
	EXPECT_EQ(TimeStep->GetExpectedSyncCountDelta(), 1u);

	// Given back, the engine runs at its own rate again; installed again, the genlock starts over.
	ASSERT_TRUE(GEngine->SetCustomTimeStep(nullptr));
	// Removing the time step closes it at once.
	EXPECT_EQ(TimeStep->GetSynchronizationState(), ECustomTimeStepSynchronizationState::Closed);
	Engine().StepFrames(1);
	EXPECT_NEAR(FApp::GetDeltaTime(), 0.04, 1e-9);
	ASSERT_TRUE(GEngine->SetCustomTimeStep(TimeStep.Get()));
	// Reinstalling restarts at Synchronizing; the next line removes it again so the engine ends
	// the test without it.
	EXPECT_EQ(TimeStep->GetSynchronizationState(), ECustomTimeStepSynchronizationState::Synchronizing);
	GEngine->SetCustomTimeStep(nullptr);
}

TEST_F(GenlockTest, AGenlockTheCardRefusesFailsToInitialise)
{
	struct FCase
	{
		const TCHAR* Name;
		FMediaIOConfiguration Configuration;
		const TCHAR* ExpectedLog;
	};
	FMediaIOConfiguration OtherDevice = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	// The default description has a single Blackmagic card, so device 3 matches nothing.
	OtherDevice.MediaConnection.Device.DeviceIdentifier = 3;
	FMediaIOConfiguration OtherMode = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	// MediaTest::Mode builds a mode the card does not list.
	OtherMode.MediaMode = MediaTest::Mode(TEXT("720p59.94"), 5);
	const FCase Cases[] = {
		{TEXT("no configuration"), FMediaIOConfiguration(), TEXT("the configuration is not valid")},
		{TEXT("no such card"), OtherDevice, TEXT("there is no Blackmagic device 3")},
		{TEXT("a mode the card lacks"), OtherMode, TEXT("does not offer the mode 720p59.94")},
	};
	for (const FCase& Case : Cases)
	{
		// A new log capture and a new time step for each case, so each expected message is matched
		// only against that case's output.
		FLogCapture Log;
		TStrongObjectPtr<UBlackmagicCustomTimeStep> TimeStep(NewObject<UBlackmagicCustomTimeStep>());
		TimeStep->MediaConfiguration = Case.Configuration;
		// Installation fails and leaves the time step in Error.
		EXPECT_FALSE(GEngine->SetCustomTimeStep(TimeStep.Get())) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(TimeStep->GetSynchronizationState(), ECustomTimeStepSynchronizationState::Error) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(Case.Name) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
		// The engine keeps its own pace.
		Engine().StepFrames(1);
		EXPECT_NEAR(FApp::GetDeltaTime(), 0.04, 1e-9);
		// Called even after a refused install, so nothing carries over to the next case.
		GEngine->SetCustomTimeStep(nullptr);
	}
}

TEST_P(GenlockDescriptionTest, EachCardsGenlockLocksOrFailsAsItsDescriptionSays)
{
	// Which card and port to genlock on, whether the AJA step uses its reference input, how many
	// frames it takes to settle and the state it settles into.
	struct FCase
	{
		const TCHAR* Description;
		bool bAja;
		int32 Port;
		bool bUseReferenceIn;
		int32 FramesToSettle;
		ECustomTimeStepSynchronizationState Settled;
	};
	const FCase Cases[] = {
		{TEXT("GenlockFails"), false, 1, false, 3, ECustomTimeStepSynchronizationState::Error},
		{TEXT("AjaCard"), true, 1, false, 2, ECustomTimeStepSynchronizationState::Synchronized},
		{TEXT("AjaCard"), true, 3, true, 2, ECustomTimeStepSynchronizationState::Synchronized},
		{TEXT("NoSignal"), true, 3, true, 1, ECustomTimeStepSynchronizationState::Error},
		{TEXT("NoSignal"), true, 1, false, 1, ECustomTimeStepSynchronizationState::Error},
		{TEXT("NoSignal"), true, 3, false, 1, ECustomTimeStepSynchronizationState::Synchronized},
	};
	for (const FCase& Case : Cases)
	{
		// Each instantiation runs only the cases of its own description, because the parameter
		// fixes the description loaded for the whole test.
		if (GetParam() != FString(Case.Description))
		{
			continue;
		}
		const FString Name = FString::Printf(TEXT("%s port %d%s"), Case.Description, Case.Port, Case.bUseReferenceIn ? TEXT(" reference in") : TEXT(""));
		UGenlockedCustomTimeStep* TimeStep = nullptr;
		if (Case.bAja)
		{
			UAjaCustomTimeStep* AjaStep = NewObject<UAjaCustomTimeStep>();
			AjaStep->bUseReferenceIn = Case.bUseReferenceIn;
			// With the reference input the AJA step takes an output configuration's media
			// configuration, and without it an input configuration. Both use device 1, Case.Port
			// and 1080p25.
			AjaStep->MediaConfiguration = Case.bUseReferenceIn ? MediaTest::Output(MediaTest::Aja(), 1, Case.Port, TEXT("1080p25")).MediaConfiguration : MediaTest::Input(MediaTest::Aja(), 1, Case.Port, TEXT("1080p25"));
			TimeStep = AjaStep;
		}
		else
		{
			UBlackmagicCustomTimeStep* BlackmagicStep = NewObject<UBlackmagicCustomTimeStep>();
			BlackmagicStep->MediaConfiguration = MediaTest::Input(MediaTest::Blackmagic(), 1, Case.Port, TEXT("1080p25"));
			TimeStep = BlackmagicStep;
		}
		// Keeps the new time step from garbage collection for the rest of the case.
		TStrongObjectPtr<UGenlockedCustomTimeStep> Holder(TimeStep);
		ASSERT_TRUE(GEngine->SetCustomTimeStep(TimeStep)) << TCHAR_TO_UTF8(*Name);
		// Records two frames past settling, to show that the settled state holds.
		const TArray<FFrameRecord> Records = StepAndRecord(Engine(), TimeStep, Case.FramesToSettle + 2);
		for (int32 Frame = 0; Frame < Records.Num(); ++Frame)
		{
			// A frame is still synchronizing while Frame + 1 < FramesToSettle. With 3, frames 0
			// and 1 synchronize and frames 2 to 4 show the settled state; with 1, every frame
			// shows it.
			const ECustomTimeStepSynchronizationState Expected = Frame + 1 < Case.FramesToSettle ? ECustomTimeStepSynchronizationState::Synchronizing : Case.Settled;
			EXPECT_EQ(Records[Frame].State, Expected) << TCHAR_TO_UTF8(*Name) << " frame " << Frame;
		}
		GEngine->SetCustomTimeStep(nullptr);
	}
}

// One suite instance per description; the lambda turns each parameter into the instance's name
// suffix.
INSTANTIATE_TEST_SUITE_P(Descriptions, GenlockDescriptionTest, ::testing::Values(TEXT("GenlockFails"), TEXT("AjaCard"), TEXT("NoSignal")),
	[](const ::testing::TestParamInfo<const TCHAR*>& Info) { return std::string(TCHAR_TO_UTF8(Info.param)); });
