/*
 * Runs the bundle's elements end to end on the capture cards. One test checks, per vendor, asset
 * classes, descriptions and formats, frames reaching the card's output, and the engine running on
 * the genlock. Another checks that inputs stopped during a garbage collection close only at the
 * end of the frame. A third checks that restarting an output stops its previous capture and
 * reports each running change once. The last checks that a destroyed input stops listening to its
 * player. The fixture opens the Fill output viewport pane after the base set-up and clears the
 * engine's time step in TearDown. Tests advance time with Engine's frame stepping, which gives up
 * after a frame limit.
 */
#include "CoreMinimal.h"
#include "AjaCustomTimeStep.h"
#include "AjaMediaOutput.h"
#include "AjaMediaSource.h"
#include "BlackmagicCustomTimeStep.h"
#include "BlackmagicMediaOutput.h"
#include "BlackmagicMediaSource.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Engine/Engine.h"
#include "Media/MediaTestSupport.h"
#include "Media/NorvoMediaDevice.h"
#include "Media/NorvoMediaIOBundle.h"
#include "MediaCapture.h"
#include "MediaOutput.h"
#include "MediaPlayer.h"
#include "MediaPlayerFacade.h"
#include "StandInCaptureCards.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include <gtest/gtest.h>

namespace
{
	class MediaPortTest : public FNorvoMediaTest
	{
	protected:
		void SetUp() override
		{
			// ASSERT_NO_FATAL_FAILURE returns from SetUp when the base set-up failed, so the pane
			// is not opened on a broken fixture.
			ASSERT_NO_FATAL_FAILURE(FNorvoMediaTest::SetUp());
			OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
		}

		void TearDown() override
		{
			GEngine->SetCustomTimeStep(nullptr);
			FNorvoMediaTest::TearDown();
		}

		// A player that is still preparing counts as open, since opening spans frames.
		static bool IsOpen(const UMediaPlayer* Player) { return Player->IsPlaying() || Player->IsPreparing(); }
	};
}

TEST_F(MediaPortTest, AjaAndBlackmagicCardsRunTheSameElementsEachWithItsOwnAssets)
{
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("AR"));
	struct FCase
	{
		const TCHAR* Cards;
		EStandInCaptureCardVendor Vendor;
		UClass* Source;
		UClass* Output;
		UClass* TimeStep;
		const TCHAR* InputDescription;
		const TCHAR* OutputDescription;
	};
	// An AJA card names its port; a Blackmagic card's device name is the connector's own.
	const FCase Cases[] = {
		{TEXT("Default"), EStandInCaptureCardVendor::Blackmagic, UBlackmagicMediaSource::StaticClass(), UBlackmagicMediaOutput::StaticClass(), UBlackmagicCustomTimeStep::StaticClass(),
			TEXT("Stand-in Quad SDI"), TEXT("Stand-in Quad SDI")},
		{TEXT("AjaCard"), EStandInCaptureCardVendor::Aja, UAjaMediaSource::StaticClass(), UAjaMediaOutput::StaticClass(), UAjaCustomTimeStep::StaticClass(),
			TEXT("Stand-in AJA Card (1)"), TEXT("Stand-in AJA Card (5)")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Cards));
		ASSERT_NO_FATAL_FAILURE(LoadCaptureCards(Case.Cards));
		const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
		ASSERT_TRUE(Device.IsValid());
		FNorvoMediaIOBundle Bundle;
		// An AR camera gives one Default input and one Default output, which are looked up right
		// after.
		ASSERT_TRUE(Bundle.Initialize(Device, FNorvoCameraRef(Camera), nullptr));
		FNorvoMediaInput* Input = Bundle.FindInput(ENorvoMediaIOSignal::Default);
		FNorvoMediaOutput* Output = Bundle.FindOutput(ENorvoMediaIOSignal::Default);
		FNorvoMediaCustomTimeStep& Genlock = Bundle.GetCustomTimeStep();
		ASSERT_TRUE(Genlock.IsValid());
		EXPECT_EQ(Input->GetSource()->GetClass(), Case.Source);
		EXPECT_EQ(Output->GetMediaOutput()->GetClass(), Case.Output);
		EXPECT_EQ(Genlock.GetTimeStepAsset()->GetClass(), Case.TimeStep);
		EXPECT_EQ(Input->GetDescription(), Case.InputDescription);
		EXPECT_EQ(Output->GetDescription(), Case.OutputDescription);
		EXPECT_EQ(Input->GetFormatString(), TEXT("1080p25"));
		EXPECT_EQ(Output->GetFormatString(), TEXT("1080p25"));
		// Only the AJA time step carries these camera-driven fields, so the Blackmagic case skips
		// the block.
		if (const UAjaCustomTimeStep* Aja = Cast<UAjaCustomTimeStep>(Genlock.GetTimeStepAsset()))
		{
			// Made for this camera: its reference, timecode and drop-frame choices.
			EXPECT_EQ(Aja->bUseReferenceIn, Camera->GetTimeStepFlag());
			// The enum is cast to int32 to compare it with the camera's integer format value.
			EXPECT_EQ((int32)Aja->TimecodeFormat, Camera->GetTimeStepFormat());
			EXPECT_EQ(Aja->bEnableOverrunDetection, Camera->GetSharedMediaFlag());
		}

		// The camera's picture comes in, goes out, and the engine runs on the card's genlock.
		Bundle.RestartAll();
		// The wait is up to 30 frames for all three conditions at once. Three further frames then
		// make sure the card has received more than two frames.
		ASSERT_TRUE(Engine->StepFramesUntil([&]() { return Input->IsPlaying() && Output->IsCapturing() && Genlock.IsSynchronized(); }, 30));
		Engine->StepFrames(3);
		EXPECT_EQ(GEngine->GetCustomTimeStep(), Genlock.GetTimeStepAsset());
		const FMediaIOConnection Connection = Output->GetOutputConfiguration().MediaConfiguration.MediaConnection;
		// Statistics are looked up by vendor, device identifier and port, all read back from the
		// output's own configuration.
		const FStandInCaptureCardOutputStats Stats = FStandInCaptureCards::Get().GetOutputStats(Case.Vendor, Connection.Device.DeviceIdentifier, Connection.PortIdentifier);
		EXPECT_GT(Stats.FramesReceived, 2);
		EXPECT_EQ(Stats.FramesRefused, 0);

		// The other maker's card finds none of these assets in its way.
		GEngine->SetCustomTimeStep(nullptr);
		// The engine's time step was cleared on the line before, so the genlock's asset is no
		// longer installed when it goes. The bundle and the genlock are both destroyed explicitly
		// before the next vendor's row.
		Bundle.Destroy();
		Genlock.Destroy();
	}
}

TEST_F(MediaPortTest, InputsStoppedDuringACollectionCloseAtTheEndOfTheFrameUnlessStartedAgain)
{
	const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
	ASSERT_TRUE(Device.IsValid());
	FNorvoMediaIOBundle Bundle;
	ASSERT_TRUE(Bundle.Initialize(Device, FNorvoCameraRef(SpawnCamera<ANorvoCameraPostKeyer>(TEXT("PostKeyer"))), nullptr));
	FNorvoMediaInput* Fill = Bundle.FindInput(ENorvoMediaIOSignal::Fill);
	FNorvoMediaInput* Key = Bundle.FindInput(ENorvoMediaIOSignal::Key);
	struct FCase
	{
		const char* What;
		bool bStartFillAgain;
		bool bFillOpen;
		bool bKeyOpen;
	};
	const FCase Cases[] = {
		{"both stopped in one collection: both closed", false, false, false},
		{"the fill started again in the same frame: only the key closed", true, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// Both inputs are restarted at the start of each row, because the previous row leaves at
		// least the key closed.
		Bundle.RestartInputs();
		ASSERT_TRUE(Engine->StepFramesUntil([&]() { return Fill->IsPlaying() && Key->IsPlaying(); }, 20));
		// Something the collector tears down stops the video while the collection runs.
		const FDelegateHandle Handle = FCoreUObjectDelegates::GetPreGarbageCollectDelegate().AddLambda([&]()
		{
			// The assertion confirms that the stops really happen inside a collection, which is
			// the case under test.
			ASSERT_TRUE(IsGarbageCollecting());
			Fill->Stop();
			Key->Stop();
		});
		CollectGarbage(RF_NoFlags);
		// The handler is removed at once, so later collections do not stop the inputs again
		// through its captured references.
		FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Remove(Handle);
		// The stops requested during the collection are only queued, so both inputs still report
		// playing.
		EXPECT_TRUE(Fill->IsPlaying() && Key->IsPlaying()) << "nothing is closed during the collection";
		if (Case.bStartFillAgain)
		{
			// Starting the fill again within the same frame cancels its queued close.
			ASSERT_TRUE(Fill->Start());
		}
		// One frame is enough for the queued closes to be carried out.
		Engine->StepFrames(1);
		EXPECT_EQ(IsOpen(Fill->GetPlayer()), Case.bFillOpen);
		EXPECT_EQ(IsOpen(Key->GetPlayer()), Case.bKeyOpen);
		// The pending-close count is shared by all inputs, and it returns to zero once the frame
		// has run.
		EXPECT_EQ(FNorvoMediaInput::GetPendingCloseCount(), 0);
	}
}

TEST_F(MediaPortTest, AnOutputStartedAgainStopsItsRunningCaptureAndEachStopIsReportedOnce)
{
	const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
	ASSERT_TRUE(Device.IsValid());
	FNorvoMediaOutput Output;
	// The output is built standalone, so its delegate reports only this output's changes.
	ASSERT_TRUE(Output.Initialize(Device, FNorvoCameraRef(SpawnCamera<ANorvoCameraAR>(TEXT("AR"))), ENorvoMediaIOSignal::Default, false));
	TArray<bool> Reported;
	// Every report is recorded in order, and the signal is checked to be Default each time.
	Output.OnRunningChanged().AddLambda([&Reported](ENorvoMediaIOSignal Signal, bool bRunning)
	{
		EXPECT_EQ(Signal, ENorvoMediaIOSignal::Default);
		Reported.Add(bRunning);
	});
	struct FStep
	{
		const char* What;
		bool bStart;
		bool bCapturing;
		TArray<bool> Reported;
	};
	const FStep Steps[] = {
		{"started", true, true, {true}},
		// The card's connector is free for the new capture only once the old one stopped; the old one says nothing more.
		{"started again without a stop", true, true, {true}},
		{"stopped", false, false, {false}},
		{"stopped again", false, false, {}},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		// The record is cleared per step, so each step is compared only with its own reports.
		Reported.Reset();
		// The strong pointer keeps the previous capture alive across the five frames, so its state
		// can still be read after a restart has replaced it.
		const TStrongObjectPtr<UMediaCapture> Before(Output.GetCapture());
		if (Step.bStart)
		{
			ASSERT_TRUE(Output.Start());
		}
		else
		{
			Output.Stop();
		}
		// Five frames give the capture time to start or stop before the checks.
		Engine->StepFrames(5);
		EXPECT_EQ(Output.IsCapturing(), Step.bCapturing);
		EXPECT_EQ(Reported, Step.Reported);
		// The first step had no capture before it, so the pointer is null and the state check is
		// skipped.
		if (Before.IsValid())
		{
			EXPECT_EQ(Before->GetState(), EMediaCaptureState::Stopped) << "the capture before is stopped, not left running";
		}
	}
	const FMediaIOConnection Connection = Output.GetOutputConfiguration().MediaConfiguration.MediaConnection;
	// After the final stop, the card reports the output connector closed.
	EXPECT_FALSE(FStandInCaptureCards::Get().GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Connection.Device.DeviceIdentifier, Connection.PortIdentifier).bOpen);
}

// A player already marked for destruction still ticks its facade until the collector frees it: an input that goes
// first must no longer listen to it, or the facade's next event calls into freed memory.
TEST_F(MediaPortTest, AnInputThatGoesStopsListeningToItsPlayerWhateverThePlayersState)
{
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("AR"));
	ASSERT_NO_FATAL_FAILURE(LoadCaptureCards(TEXT("AjaCard")));
	const TSharedPtr<FNorvoMediaDevice> Device = MakeProjectDevice();
	ASSERT_TRUE(Device.IsValid());
	// Holding the bundle in a unique pointer lets the test destroy it at a chosen moment while the
	// player still exists.
	TUniquePtr<FNorvoMediaIOBundle> Bundle = MakeUnique<FNorvoMediaIOBundle>();
	ASSERT_TRUE(Bundle->Initialize(Device, FNorvoCameraRef(Camera), nullptr));
	FNorvoMediaInput* Input = Bundle->FindInput(ENorvoMediaIOSignal::Default);
	ASSERT_NE(Input, nullptr);
	Bundle->RestartAll();
	ASSERT_TRUE(Engine->StepFramesUntil([&]() { return Input->IsPlaying(); }, 30));
	// The facade is held by a shared reference, so it outlives both the input and the player
	// marked below.
	const TSharedRef<FMediaPlayerFacade, ESPMode::ThreadSafe> Facade = Input->GetPlayer()->GetPlayerFacade();
	// While running, the input is bound to the facade's media events. This binding must be removed
	// when the input goes.
	ASSERT_TRUE(Facade->OnMediaEvent().IsBoundToObject(Input));

	// Marking the player pending kill leaves it, and its facade, alive until the collector runs.
	Input->GetPlayer()->MarkPendingKill();
	// The address is kept only for the binding check. It is never dereferenced after the bundle is
	// reset.
	const void* const GoneInput = Input;
	Bundle.Reset();
	// Destroying the bundle unbinds the input from the facade, even though the player was already
	// marked for destruction.
	EXPECT_FALSE(Facade->OnMediaEvent().IsBoundToObject(GoneInput));
	// Stepping frames lets the facade tick and send events. The test passes only if none reaches
	// the destroyed input.
	Engine->StepFrames(3);
}
