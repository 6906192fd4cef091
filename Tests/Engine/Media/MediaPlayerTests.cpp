/*
 * Drives UMediaPlayer through the engine's stepped frames against capture-card inputs. Each test
 * checks what reaches a UMediaTexture, what the card's per-input stats report and which media
 * events were raised. FPlayback bundles a player, its texture, the chosen source and an event log
 * filled from OnMediaEvent. A test opens a source, calls Engine().StepFrames, then compares the
 * timecode decoded from the texture's pixels with CardTimecodeNow, which derives the card's
 * expected frame from the engine clock. Opening only prepares the input: events and the first
 * frame appear after the next stepped frame, so every check that depends on them follows a step.
 * The fixture subclasses choose the card description or the engine clock's start.
 */
#include "CoreMinimal.h"
#include "AjaDeviceProvider.h"
#include "AjaMediaSource.h"
#include "BlackmagicDeviceProvider.h"
#include "BlackmagicMediaSource.h"
#include "LogCapture.h"
#include "MediaPlayer.h"
#include "MediaPlayerFacade.h"
#include "MediaPlayerTimeSynchronizationSource.h"
#include "MediaTestHelpers.h"
#include "MediaTestProject.h"
#include "MediaTexture.h"
#include "Misc/App.h"
#include "StandInCaptureCardPattern.h"
#include "StandInCaptureCards.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

namespace
{
	/** A player showing through a texture, with every event it raised. */
	struct FPlayback
	{
		// Strong pointers keep the player, the texture and the source from being garbage-collected
		// while the struct lives.
		TStrongObjectPtr<UMediaPlayer> Player;
		TStrongObjectPtr<UMediaTexture> Texture;
		// Empty until MakeBlackmagicSource or MakeAjaSource runs; each call replaces the source
		// held before.
		TStrongObjectPtr<UMediaSource> Source;
		// Kept behind a shared ref so the delegate's lambda can own a reference to the list
		// instead of capturing this, and does not depend on the struct's address.
		TSharedRef<TArray<EMediaEvent>> Events = MakeShared<TArray<EMediaEvent>>();

		FPlayback()
			: Player(NewObject<UMediaPlayer>())
			, Texture(NewObject<UMediaTexture>())
		{
			// The texture is bound to the player before any source opens, so frames the player
			// brings can show in it from the first stepped frame.
			Texture->SetMediaPlayer(Player.Get());
			// The lambda captures this local copy of the ref, which keeps the array alive for as
			// long as the binding lives.
			TSharedRef<TArray<EMediaEvent>> Recorded = Events;
			Player->OnMediaEvent().AddLambda([Recorded](EMediaEvent Event) { Recorded->Add(Event); });
		}

		// The configuration usually comes from MediaTest::Input and may be the invalid default
		// when no input matched; the failure tests rely on such a source being refused by
		// OpenSource.
		UBlackmagicMediaSource* MakeBlackmagicSource(const FMediaIOConfiguration& Configuration)
		{
			UBlackmagicMediaSource* Blackmagic = NewObject<UBlackmagicMediaSource>();
			Blackmagic->MediaConfiguration = Configuration;
			Blackmagic->TimecodeFormat = EMediaIOTimecodeFormat::VITC;
			Source.Reset(Blackmagic);
			return Blackmagic;
		}

		// Same as MakeBlackmagicSource for the other card, but it asks for LTC timecode instead of
		// VITC.
		UAjaMediaSource* MakeAjaSource(const FMediaIOConfiguration& Configuration)
		{
			UAjaMediaSource* Aja = NewObject<UAjaMediaSource>();
			Aja->MediaConfiguration = Configuration;
			Aja->TimecodeFormat = EMediaIOTimecodeFormat::LTC;
			Source.Reset(Aja);
			return Aja;
		}

		int32 Count(EMediaEvent Event) const
		{
			// Filters a copy of the log, so it returns 0 for an event that was never raised.
			return Events->FilterByPredicate([Event](EMediaEvent Raised) { return Raised == Event; }).Num();
		}

		/** The timecode coded into the picture the texture shows. */
		bool ShownTimecode(FTimecode& OutTimecode) const
		{
			const TArray<FColor>& Pixels = Texture->GetStandInPixels();
			const FIntPoint Size(Texture->GetWidth(), Texture->GetHeight());
			// Decode runs only when the pixel count equals width times height, so a buffer that
			// does not match the texture's size gives false instead of being read past its end.
			return Pixels.Num() == Size.X * Size.Y && FStandInCaptureCardPattern::Decode(Pixels.GetData(), Size, OutTimecode);
		}
	};

	/** The timecode of the card's frame at the engine clock now. */
	FTimecode CardTimecodeNow(const FFrameRate& Rate)
	{
		// The card's frame is the clock in seconds times the rate, floored; the 1e-6 keeps an
		// exact frame boundary from flooring one frame low through rounding. Example: at the
		// fixtures' clock start of 3600 s and 25 fps this is frame 90000, timecode 01:00:00:00.
		const int64 Frame = (int64)FMath::FloorToDouble(FApp::GetCurrentTime() * Rate.AsDecimal() + 1e-6);
		return FTimecode::FromFrameNumber(FFrameNumber((int32)Frame), Rate);
	}


	// Uses the default card description and the clock start from MediaTestProjectOptions.
	class MediaPlayerTest : public FMediaTestFixture
	{
	};

	class NoSignalMediaPlayerTest : public FMediaTestFixture
	{
	protected:
		// Selects the card description under which one input opens but shows no picture and
		// another is accepted and then fails, as the test below expects.
		FString GetCaptureCards() const override { return TEXT("NoSignal"); }
	};

	/** The engine clock starts ten frames of 29.97 before a day of its drop-frame timecode ends. */
	class MidnightMediaPlayerTest : public FMediaTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override
		{
			FEngineTestOptions Options = FMediaTestFixture::GetEngineOptions();
			// (2589408 − 10) × 1001 / 30000 ≈ 86399.58 s. A day of drop-frame labels ends at about
			// 86399.91 s, which is 0.09 s before the clock's own 86400 s, so both midnights fall
			// within the test's first second.
			Options.EngineClockStart = (2589408.0 - 10.0) * 1001.0 / 30000.0;
			return Options;
		}
	};
}

TEST_F(MediaPlayerTest, AnInputsFramesReachTheTextureOnEachSteppedFrame)
{
	FPlayback Playback;
	Playback.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get()));
	// The URL names device 1 and single-link port 1 of the chosen configuration.
	EXPECT_EQ(Playback.Player->GetUrl(), TEXT("blackmagicdesign://device1/single1"));
	EXPECT_EQ(Playback.Player->GetPlayerName(), FName(TEXT("BlackmagicMedia")));
	EXPECT_TRUE(Playback.Player->IsPreparing()) << "the card sets the input up at the next frame";
	EXPECT_FALSE(Playback.Player->IsPlaying());
	// The card counts the input as open as soon as OpenSource returns, before any frame is
	// stepped.
	EXPECT_TRUE(FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Blackmagic, 1, 1).bOpen);

	// One engine frame finishes the setup: the player plays, MediaOpened is raised once and the
	// first 1920×1080 frame is shown.
	Engine().StepFrames(1);
	EXPECT_TRUE(Playback.Player->IsPlaying());
	EXPECT_EQ(Playback.Count(EMediaEvent::MediaOpened), 1);
	EXPECT_EQ(Playback.Count(EMediaEvent::MediaOpenFailed), 0);
	EXPECT_EQ(Playback.Texture->GetWidth(), 1920);
	EXPECT_EQ(Playback.Texture->GetHeight(), 1080);
	EXPECT_EQ(Playback.Texture->GetStandInFramesShown(), 1);

	// Each stepped frame brings the card's next frame, its timecode in the picture and with the sample.
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		FTimecode Shown;
		ASSERT_TRUE(Playback.ShownTimecode(Shown));
		// Compared with the clock now, because after each step the card has moved to the frame in
		// which the engine time falls.
		EXPECT_EQ(Shown, CardTimecodeNow(FFrameRate(25, 1))) << TCHAR_TO_UTF8(*Shown.ToString());
		ASSERT_TRUE(Playback.Texture->GetStandInFrameTimecode().IsSet());
		EXPECT_EQ(Playback.Texture->GetStandInFrameTimecode().GetValue(), Shown);
		Engine().StepFrames(1);
	}
	// One frame comes from the opening step and one from each of the five loop steps: 1 + 5 = 6,
	// which matches what the card delivered.
	EXPECT_EQ(Playback.Texture->GetStandInFramesShown(), 6);
	const FStandInCaptureCardInputStats Stats = FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Blackmagic, 1, 1);
	EXPECT_EQ(Stats.FramesDelivered, 6);
	// The card's last frame number is the same floored clock frame that CardTimecodeNow uses.
	EXPECT_EQ(Stats.LastFrameNumber, (int64)FMath::FloorToDouble(FApp::GetCurrentTime() * 25.0 + 1e-6));
}

TEST_F(MediaPlayerTest, InputsDeliverAtTheRateOfTheirMode)
{
	struct FCase
	{
		const TCHAR* Mode;
		int32 EngineFrames;
		int64 ExpectedFrames;
	};
	// The engine runs at 25 frames a second: a 50p input brings two frames per engine frame, a 24p one skips one.
	const FCase Cases[] = {{TEXT("1080p50"), 10, 20}, {TEXT("1080p24"), 25, 24}, {TEXT("1080p25"), 10, 10}};
	// Each case takes its own port, so the opens never compete for one connector; a connector
	// serves one input at a time.
	int32 Port = 1;
	for (const FCase& Case : Cases)
	{
		FPlayback Playback;
		Playback.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, Port, Case.Mode));
		ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get())) << TCHAR_TO_UTF8(Case.Mode);
		// The first step completes the opening, and counting starts after it so that setup does
		// not enter the total.
		Engine().StepFrames(1);
		const int64 Before = FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Blackmagic, 1, Port).FramesDelivered;
		Engine().StepFrames(Case.EngineFrames);
		const int64 After = FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Blackmagic, 1, Port).FramesDelivered;
		// For 1080p24, 25 engine frames span one second, which gives 24 card frames; for 1080p50,
		// 10 engine frames span 0.4 s, which gives 20.
		EXPECT_EQ(After - Before, Case.ExpectedFrames) << TCHAR_TO_UTF8(Case.Mode);
		// The texture shows the newest frame.
		FTimecode Shown;
		ASSERT_TRUE(Playback.ShownTimecode(Shown));
		// Uses the case's own rate, so the decoded timecode is matched against the card's frame at
		// that rate.
		EXPECT_EQ(Shown, CardTimecodeNow(MediaTest::Mode(Case.Mode).FrameRate)) << TCHAR_TO_UTF8(Case.Mode);
		++Port;
	}
}

// A timecode synchronizer sees an input's frames by the timecodes the card stamped on them: the span of the last eight
// frames fetched, at the rate of the input's mode, whatever the engine's own timecode (withheld while it pre-rolls).
TEST_F(MediaPlayerTest, AnInputOffersTheSynchronizerTheTimecodesOfItsLastFrames)
{
	const TCHAR* const Modes[] = {TEXT("1080p25"), TEXT("1080p29.97"), TEXT("1080p50")};
	int32 Port = 1;
	for (const TCHAR* Mode : Modes)
	{
		FPlayback Playback;
		Playback.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, Port++, Mode));
		// The synchronization source watches the same source and texture as the player; it reports
		// not ready before the open and again after the close.
		TStrongObjectPtr<UMediaPlayerTimeSynchronizationSource> Synchronized(NewObject<UMediaPlayerTimeSynchronizationSource>());
		Synchronized->MediaSource = Playback.Source.Get();
		Synchronized->MediaTexture = Playback.Texture.Get();
		EXPECT_FALSE(Synchronized->IsReady()) << "nothing plays yet";
		ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get())) << TCHAR_TO_UTF8(Mode);
		// Twelve steps, one of them spent opening, deliver at least eleven card frames even in the
		// slowest mode, 25p, which is more than the eight frames the span covers.
		Engine().StepFrames(12);
		// Clears the engine's current frame time, so the sample times read below come from the
		// card's stamped timecodes alone.
		FApp::InvalidateCurrentFrameTime();

		const FFrameRate Rate = MediaTest::Mode(Mode).FrameRate;
		ASSERT_TRUE(Synchronized->IsReady()) << TCHAR_TO_UTF8(Mode);
		EXPECT_EQ(Synchronized->GetFrameRate(), Rate) << TCHAR_TO_UTF8(Mode);
		const int32 Newest = CardTimecodeNow(Rate).ToFrameNumber(Rate).Value;
		EXPECT_EQ(Synchronized->GetNewestSampleTime().GetFrame().Value, Newest) << TCHAR_TO_UTF8(Mode);
		// The oldest of the eight frames is seven before the newest: a newest frame of 90300 gives
		// an oldest of 90293.
		EXPECT_EQ(Synchronized->GetOldestSampleTime().GetFrame().Value, Newest - 7) << TCHAR_TO_UTF8(Mode);

		Playback.Player->Close();
		// Closing makes the source unready at once, with no stepped frame needed.
		EXPECT_FALSE(Synchronized->IsReady()) << TCHAR_TO_UTF8(Mode);
	}
}

TEST_F(MediaPlayerTest, OpeningWhatTheCardDoesNotAllowFailsAtOnceWithTheReason)
{
	// Each wrong configuration starts from a valid one and breaks a single field, so each case
	// fails for one reason only.
	FMediaIOConfiguration WrongDevice = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	WrongDevice.MediaConnection.Device.DeviceIdentifier = 2;
	FMediaIOConfiguration WrongPort = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	WrongPort.MediaConnection.PortIdentifier = 9;
	FMediaIOConfiguration WrongMode = MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25"));
	// The mode is built by name rather than taken from the card's list of modes.
	WrongMode.MediaMode = MediaTest::Mode(TEXT("1080p48"), 7);
	struct FCase
	{
		const TCHAR* Name;
		FMediaIOConfiguration Configuration;
		const TCHAR* ExpectedLog;
	};
	// The first case uses a default configuration, the same one MediaTest::Input returns when
	// nothing matches.
	const FCase Cases[] = {
		{TEXT("no configuration"), FMediaIOConfiguration(), TEXT("is not valid")},
		{TEXT("no such device"), WrongDevice, TEXT("there is no Blackmagic device 2")},
		{TEXT("no such port"), WrongPort, TEXT("has no input on port 9")},
		{TEXT("a mode the card lacks"), WrongMode, TEXT("does not offer the mode 1080p48")},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		FPlayback Playback;
		Playback.MakeBlackmagicSource(Case.Configuration);
		// A refusal shows at once: OpenSource returns false, the reason is logged and the player
		// stays closed.
		EXPECT_FALSE(Playback.Player->OpenSource(Playback.Source.Get())) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(Case.Name) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_TRUE(Playback.Player->IsClosed());
		// Stepping a frame confirms that no delayed event, whether opened or failed, follows a
		// refused open.
		Engine().StepFrames(1);
		EXPECT_EQ(Playback.Events->Num(), 0) << TCHAR_TO_UTF8(Case.Name);
	}

	// A connector serves one input at a time; an AJA source finds no AJA card here.
	FPlayback First;
	First.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25")));
	// First holds port 2 open for the rest of the test, so Second's open of the same port is
	// refused.
	ASSERT_TRUE(First.Player->OpenSource(First.Source.Get()));
	FLogCapture Log;
	FPlayback Second;
	Second.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25")));
	EXPECT_FALSE(Second.Player->OpenSource(Second.Source.Get()));
	EXPECT_TRUE(Log.Contains(TEXT("port 2 of Stand-in Quad SDI is in use")));
	// Built from a Blackmagic configuration with only the protocol swapped, so the lookup fails on
	// the card type rather than on the port.
	FMediaIOConfiguration AjaConfiguration = MediaTest::Input(MediaTest::Blackmagic(), 1, 3, TEXT("1080p25"));
	AjaConfiguration.MediaConnection.Protocol = FAjaDeviceProvider::GetProtocolName();
	FPlayback Aja;
	Aja.MakeAjaSource(AjaConfiguration);
	EXPECT_FALSE(Aja.Player->OpenSource(Aja.Source.Get()));
	EXPECT_TRUE(Log.Contains(TEXT("there is no AJA device 1")));
	// A null source is refused as well, even by a player already open on another source.
	EXPECT_FALSE(First.Player->OpenSource(nullptr));
}

TEST_F(MediaPlayerTest, ClosingFreesTheInputAndClearsTheTexture)
{
	FPlayback Playback;
	// A distinct green, so the pixel checks below can tell a cleared texture from a card frame.
	Playback.Texture->ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);
	Playback.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get()));
	Engine().StepFrames(2);
	ASSERT_TRUE(Playback.Player->IsPlaying());

	Playback.Player->Close();
	EXPECT_TRUE(Playback.Player->IsClosed());
	// Close frees the card's input at once, whereas the MediaClosed event waits for the next
	// frame.
	EXPECT_FALSE(FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Blackmagic, 1, 1).bOpen);
	EXPECT_EQ(Playback.Count(EMediaEvent::MediaClosed), 0) << "events arrive with the next frame";
	Engine().StepFrames(1);
	EXPECT_EQ(Playback.Count(EMediaEvent::MediaClosed), 1);
	// The texture keeps its 1920×1080 size after closing and fills it with ClearColor; the corner
	// pixel and the middle pixel are sampled.
	const TArray<FColor>& Pixels = Playback.Texture->GetStandInPixels();
	ASSERT_EQ(Pixels.Num(), 1920 * 1080);
	EXPECT_EQ(Pixels[0], FColor(0, 255, 0, 255));
	EXPECT_EQ(Pixels[Pixels.Num() / 2], FColor(0, 255, 0, 255));
	const int64 Shown = Playback.Texture->GetStandInFramesShown();
	// Two more steps show no new frame, because the closed player brings none.
	Engine().StepFrames(2);
	EXPECT_EQ(Playback.Texture->GetStandInFramesShown(), Shown);

	// The connector is free again: closed and opened in one frame, as a restart does.
	ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get()));
	Playback.Player->Close();
	// Opening again right after Close succeeds because Close has already freed the connector.
	ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get()));
	Engine().StepFrames(1);
	EXPECT_TRUE(Playback.Player->IsPlaying());
	// The open that was closed before any stepped frame raised no MediaOpened, so the count is two
	// rather than three.
	EXPECT_EQ(Playback.Count(EMediaEvent::MediaOpened), 2);
}

TEST_F(MediaPlayerTest, PlayersAffectedByPlayInEditorCloseWhenPlayEnds)
{
	FPlayback Affected;
	Affected.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	FPlayback Kept;
	// Set before opening; with AffectedByPIEHandling false, this player keeps playing when
	// play-in-editor stops.
	Kept.Player->AffectedByPIEHandling = false;
	Kept.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25")));
	ASSERT_TRUE(Affected.Player->OpenSource(Affected.Source.Get()));
	ASSERT_TRUE(Kept.Player->OpenSource(Kept.Source.Get()));
	// No explicit step follows the opens: both players count as playing by the time
	// StartPlayInEditor returns.
	ASSERT_TRUE(Engine().StartPlayInEditor());
	EXPECT_TRUE(Affected.Player->IsPlaying());
	EXPECT_TRUE(Kept.Player->IsPlaying());
	// Stopping play-in-editor closes only the player left at the default handling.
	ASSERT_TRUE(Engine().StopPlayInEditor());
	EXPECT_TRUE(Affected.Player->IsClosed());
	EXPECT_TRUE(Kept.Player->IsPlaying());
}

TEST_F(NoSignalMediaPlayerTest, InputsWithoutPictureOrThatFailReportItWhenTheCardIsReady)
{
	FPlayback Failing;
	Failing.MakeAjaSource(MediaTest::Input(MediaTest::Aja(), 1, 2, TEXT("1080p25")));
	ASSERT_TRUE(Failing.Player->OpenSource(Failing.Source.Get())) << "the card accepts the open; the device fails later";
	FPlayback Dark;
	Dark.MakeAjaSource(MediaTest::Input(MediaTest::Aja(), 1, 1, TEXT("1080p25")));
	ASSERT_TRUE(Dark.Player->OpenSource(Dark.Source.Get()));
	// The URL follows the same device and port pattern as the Blackmagic one.
	EXPECT_EQ(Dark.Player->GetUrl(), TEXT("aja://device1/single1"));

	// Three steps let the card report both outcomes; the failure arrives as an event rather than
	// as false from OpenSource.
	Engine().StepFrames(3);
	EXPECT_EQ(Failing.Count(EMediaEvent::MediaOpenFailed), 1);
	EXPECT_EQ(Failing.Count(EMediaEvent::MediaOpened), 0);
	EXPECT_TRUE(Failing.Player->HasError());
	EXPECT_FALSE(FStandInCaptureCards::Get().GetInputStats(EStandInCaptureCardVendor::Aja, 1, 2).bOpen) << "a failed input frees its connector";
	EXPECT_EQ(Dark.Count(EMediaEvent::MediaOpened), 1);
	EXPECT_TRUE(Dark.Player->IsPlaying());
	// Dark plays but has shown no frame, so its texture has no size either.
	EXPECT_EQ(Dark.Texture->GetStandInFramesShown(), 0) << "no signal, no frame";
	EXPECT_EQ(Dark.Texture->GetWidth(), 0);
}

TEST_F(MidnightMediaPlayerTest, ADropFrameInputsTimecodeGoesOnThroughMidnightAsASyncGeneratorsDoes)
{
	// A day of 29.97 drop-frame timecode is 2589408 frames, 2.59 fewer than the clock's day holds: the card's labels
	// start the next day after 23:59:59;29 and go on from there, past the clock's midnight too.
	const FFrameRate Rate(30000, 1001);
	// A day of drop-frame labels is 24 h at 30 labels a second, 2592000, minus two labels dropped
	// in every minute not divisible by ten, 1296 × 2 = 2592.
	const int32 FramesPerDay = 2589408;
	FPlayback Playback;
	Playback.MakeBlackmagicSource(MediaTest::Input(MediaTest::Blackmagic(), 1, 1, TEXT("1080p29.97")));
	ASSERT_TRUE(Playback.Player->OpenSource(Playback.Source.Get()));
	Engine().StepFrames(1);
	FTimecode Previous;
	ASSERT_TRUE(Playback.ShownTimecode(Previous));
	bool bSawTheLastLabel = false;
	// Runs until half a second past the clock's midnight, so both the end of the day of labels
	// (about 86399.91 s) and 86400 s pass.
	while (FApp::GetCurrentTime() < 86400.5)
	{
		Engine().StepFrames(1);
		FTimecode Shown;
		ASSERT_TRUE(Playback.ShownTimecode(Shown));
		EXPECT_TRUE(Shown.bDropFrameFormat);
		EXPECT_LT(Shown.Hours, 24) << TCHAR_TO_UTF8(*Shown.ToString());
		// An engine frame of 25 a second brings one or two of the card's.
		const int32 Advance = ((Shown.ToFrameNumber(Rate).Value - Previous.ToFrameNumber(Rate).Value) % FramesPerDay + FramesPerDay) % FramesPerDay;
		// At 25 engine frames a second against about 29.97 card frames, each step advances about
		// 1.2 card frames, so one or two labels.
		EXPECT_TRUE(Advance == 1 || Advance == 2) << TCHAR_TO_UTF8(*Previous.ToString()) << " to " << TCHAR_TO_UTF8(*Shown.ToString());
		// Either side of the wrap counts, since an advance of two labels can skip the day's last
		// label or the new day's first.
		bSawTheLastLabel |= Previous == FTimecode(23, 59, 59, 29, true) || Shown == FTimecode(0, 0, 0, 0, true);
		Previous = Shown;
	}
	// The final check subtracts one day of labels from the clock's frame: at a clock of 86400.5 s
	// the frame is 2589425, which is 17 past the day, so the label is 00:00:00;17.
	EXPECT_TRUE(bSawTheLastLabel) << "the labels ran through midnight";
	// Past the clock's midnight too, the labels count the house clock's frames from the end of the day of timecode.
	EXPECT_EQ(Previous, FTimecode::FromFrameNumber(FFrameNumber((int32)FMath::FloorToDouble(FApp::GetCurrentTime() * Rate.AsDecimal() + 1e-6) - FramesPerDay), Rate));
}
