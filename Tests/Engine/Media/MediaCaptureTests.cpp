/*
 * Tests media capture to Blackmagic and AJA outputs. A UMediaCapture made by an output is pointed
 * at a FSceneViewport or a render target. As the engine steps frames, it moves through Preparing,
 * Capturing and then Stopped or Error, and each frame it sends shows up in the stats
 * FStandInCaptureCards keeps per vendor, device and port. FCaptureRun ties an output, its capture
 * and a shared record of every state change together. Because CaptureSceneViewport only prepares
 * and capturing begins at the next engine frame, most checks step the engine before reading the
 * stats.
 */
#include "CoreMinimal.h"
#include "AjaDeviceProvider.h"
#include "AjaMediaOutput.h"
#include "BlackmagicDeviceProvider.h"
#include "BlackmagicMediaCapture.h"
#include "BlackmagicMediaOutput.h"
#include "Engine/TextureRenderTarget2D.h"
#include "LogCapture.h"
#include "MediaCapture.h"
#include "MediaTestHelpers.h"
#include "MediaTestProject.h"
#include "Misc/App.h"
#include "Slate/SceneViewport.h"
#include "StandInCaptureCards.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

namespace
{

	/** A capture of one output, with every state it announced (natively and to Blueprints). */
	struct FCaptureRun
	{
		TStrongObjectPtr<UMediaOutput> Output;
		TStrongObjectPtr<UMediaCapture> Capture;
		// Shared, so the state-change lambda holds its own reference to the array whichever of the
		// two outlives the other.
		TSharedRef<TArray<EMediaCaptureState>> States = MakeShared<TArray<EMediaCaptureState>>();

		explicit FCaptureRun(const FMediaIOOutputConfiguration& Configuration)
		{
			UBlackmagicMediaOutput* Blackmagic = NewObject<UBlackmagicMediaOutput>();
			Blackmagic->OutputConfiguration = Configuration;
			Output.Reset(Blackmagic);
			// CreateMediaCapture can return null, as the Unset case below expects, so the delegate
			// is bound only when there is a capture.
			Capture.Reset(Blackmagic->CreateMediaCapture());
			if (Capture.IsValid())
			{
				TSharedRef<TArray<EMediaCaptureState>> Recorded = States;
				UMediaCapture* Raw = Capture.Get();
				// The lambda reads the state when it is called, so each change appends the state
				// just entered.
				Capture->OnStateChangedNative.AddLambda([Recorded, Raw]() { Recorded->Add(Raw->GetState()); });
			}
		}
	};

	TSharedPtr<FSceneViewport> MakeViewport(int32 Width, int32 Height, const FLinearColor& Color)
	{
		// Built with null arguments, so only SetViewportSize gives it a size.
		TSharedPtr<FSceneViewport> Viewport = MakeShared<FSceneViewport>(nullptr, nullptr);
		Viewport->SetViewportSize((uint32)Width, (uint32)Height);
		// Every pixel gets one colour, so the centre colour an output reports shows which source
		// it came from.
		Viewport->FillStandInPixels(Color);
		return Viewport;
	}

	// Defaults to port stats on Blackmagic device 1.
	FStandInCaptureCardOutputStats OutputStats(int32 Port, int32 Device = 1, EStandInCaptureCardVendor Vendor = EStandInCaptureCardVendor::Blackmagic)
	{
		return FStandInCaptureCards::Get().GetOutputStats(Vendor, Device, Port);
	}

	class MediaCaptureTest : public FMediaTestFixture
	{
	};

	class FailingOutputCaptureTest : public FMediaTestFixture
	{
	protected:
		// Loads the NoSignal description instead of the default one.
		FString GetCaptureCards() const override { return TEXT("NoSignal"); }
	};
}

TEST(SceneViewport, FollowsItsWidgetUnlessItHasAFixedSize)
{
	FSceneViewport Viewport(nullptr, nullptr);
	// A new viewport starts at 0x0.
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(0, 0));
	Viewport.SetViewportSize(640, 360);
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(640, 360));
	// The pixel buffer follows the size: 640 * 360 pixels.
	EXPECT_EQ(Viewport.GetStandInPixels().Num(), 640 * 360);
	Viewport.FillStandInPixels(FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_FALSE(Viewport.HasFixedSize());

	Viewport.SetFixedViewportSize(1920, 1080);
	EXPECT_TRUE(Viewport.HasFixedSize());
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(1920, 1080));
	// Setting a fixed size reallocates the pixels, so the red fill is gone.
	EXPECT_EQ(Viewport.GetStandInPixels()[0], FLinearColor(0.f, 0.f, 0.f, 1.f)) << "a resized surface starts black";
	Viewport.SetViewportSize(800, 600);
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(1920, 1080)) << "the fixed size wins over the widget's";
	// A fixed size of 0x0 clears the fixed size, and the viewport falls back to the 800x600 set
	// while it was fixed.
	Viewport.SetFixedViewportSize(0, 0);
	EXPECT_FALSE(Viewport.HasFixedSize());
	EXPECT_EQ(Viewport.GetSizeXY(), FIntPoint(800, 600));
	EXPECT_EQ(Viewport.GetStandInPixels().Num(), 800 * 600);
	Viewport.Draw();
	EXPECT_EQ(Viewport.GetStandInDrawCount(), 1u);
}

TEST_F(MediaCaptureTest, ACaptureSendsEveryFrameOfTheViewportToTheOutputAtItsSize)
{
	FCaptureRun Run(MediaTest::Output(MediaTest::Blackmagic(), 1, 3, TEXT("1080p25")));
	ASSERT_TRUE(Run.Capture.IsValid());
	EXPECT_TRUE(Run.Capture->IsA<UBlackmagicMediaCapture>());
	EXPECT_EQ(Run.Capture->GetState(), EMediaCaptureState::Stopped);
	TSharedPtr<FSceneViewport> Viewport = MakeViewport(1920, 1080, FLinearColor(1.f, 0.f, 0.f, 1.f));

	ASSERT_TRUE(Run.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	EXPECT_EQ(Run.Capture->GetState(), EMediaCaptureState::Preparing) << "the card sets the output up at the next frame";
	EXPECT_EQ(Run.Capture->GetDesiredSize(), FIntPoint(1920, 1080));
	EXPECT_EQ(Run.Capture->GetDesiredPixelFormat(), PF_B8G8R8A8);
	// The port opens when capture is requested, before any frame is sent.
	EXPECT_TRUE(OutputStats(3).bOpen);
	EXPECT_EQ(OutputStats(3).FramesReceived, 0);

	Engine().StepFrames(1);
	EXPECT_EQ(Run.Capture->GetState(), EMediaCaptureState::Capturing);
	// The first engine frame both starts capturing and delivers one frame.
	EXPECT_EQ(OutputStats(3).FramesReceived, 1);
	Engine().StepFrames(4);
	const FStandInCaptureCardOutputStats Stats = OutputStats(3);
	// One frame per engine frame: 1 + 4 = 5.
	EXPECT_EQ(Stats.FramesReceived, 5);
	EXPECT_EQ(Stats.FramesRefused, 0);
	EXPECT_EQ(Stats.LastFrameSize, FIntPoint(1920, 1080));
	EXPECT_EQ(Stats.LastCentreColor, FLinearColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Stats.LastTimecode, FApp::GetTimecode()) << "each frame carries the engine's timecode";
	EXPECT_EQ(Run.Capture->GetStandInCapturedFrameCount(), 5);

	// Stopping reports at once and frees the port; nothing more is sent.
	Run.Capture->StopCapture(false);
	// StopCapture(false) stops at once, so no StopRequested state appears among the three
	// transitions.
	EXPECT_EQ(*Run.States, TArray<EMediaCaptureState>({EMediaCaptureState::Preparing, EMediaCaptureState::Capturing, EMediaCaptureState::Stopped}));
	EXPECT_FALSE(OutputStats(3).bOpen);
	Engine().StepFrames(2);
	// Still 5 after two more engine frames.
	EXPECT_EQ(OutputStats(3).FramesReceived, 5);
	EXPECT_TRUE(Run.Capture->HasFinishedProcessing());
}

TEST_F(MediaCaptureTest, ACaptureRefusesWhatDoesNotFitAndSaysWhy)
{
	struct FCase
	{
		const TCHAR* Name;
		FIntPoint ViewportSize;
		int32 Port;
		FMediaCaptureOptions Options;
		const TCHAR* ExpectedLog;
	};
	FMediaCaptureOptions Center;
	Center.Crop = EMediaCaptureCroppingType::Center;
	// Without cropping, the viewport must be exactly the output's size, whether it is bigger or
	// smaller. With Center cropping, it must be at least that size.
	const FCase Cases[] = {
		{TEXT("a smaller viewport"), FIntPoint(1280, 720), 3, FMediaCaptureOptions(), TEXT("it is 1280x720 and the media output wants 1920x1080")},
		{TEXT("a bigger viewport without cropping"), FIntPoint(2000, 1200), 3, FMediaCaptureOptions(), TEXT("it is 2000x1200")},
		{TEXT("cropping out of a smaller viewport"), FIntPoint(1280, 720), 3, Center, TEXT("cannot crop 1920x1080 out of")},
		{TEXT("no viewport"), FIntPoint(0, 0), 3, FMediaCaptureOptions(), TEXT("the scene viewport is not valid")},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		FCaptureRun Run(MediaTest::Output(MediaTest::Blackmagic(), 1, Case.Port, TEXT("1080p25")));
		// A size of 0 stands for a null viewport.
		TSharedPtr<FSceneViewport> Viewport = Case.ViewportSize.X > 0 ? MakeViewport(Case.ViewportSize.X, Case.ViewportSize.Y, FLinearColor::White) : nullptr;
		EXPECT_FALSE(Run.Capture->CaptureSceneViewport(Viewport, Case.Options)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Run.Capture->GetState(), EMediaCaptureState::Stopped) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << TCHAR_TO_UTF8(Case.Name) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
		// A refused capture never opens its port.
		EXPECT_FALSE(OutputStats(Case.Port).bOpen) << TCHAR_TO_UTF8(Case.Name);
	}

	// A port serves one output; an output without a usable configuration makes no capture.
	TSharedPtr<FSceneViewport> Viewport = MakeViewport(1920, 1080, FLinearColor::White);
	FCaptureRun First(MediaTest::Output(MediaTest::Blackmagic(), 1, 4, TEXT("1080p25")));
	ASSERT_TRUE(First.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	FLogCapture Log;
	// First holds port 4 open, so Second on the same port fails while preparing and records
	// Preparing and then Stopped.
	FCaptureRun Second(MediaTest::Output(MediaTest::Blackmagic(), 1, 4, TEXT("1080p25")));
	EXPECT_FALSE(Second.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	EXPECT_TRUE(Log.Contains(TEXT("port 4 of Stand-in Quad SDI is in use")));
	EXPECT_EQ(*Second.States, TArray<EMediaCaptureState>({EMediaCaptureState::Preparing, EMediaCaptureState::Stopped}));
	// The extra parentheses make this an object definition rather than a function declaration.
	FCaptureRun Unset((FMediaIOOutputConfiguration()));
	EXPECT_FALSE(Unset.Capture.IsValid());
	EXPECT_TRUE(Log.Contains(TEXT("No media capture for")));
	UAjaMediaOutput* Aja = NewObject<UAjaMediaOutput>();
	Aja->OutputConfiguration = MediaTest::Output(MediaTest::Blackmagic(), 1, 3, TEXT("1080p25"));
	// An AJA output given a Blackmagic configuration relabelled with the AJA protocol still gets a
	// capture. Starting it fails because the description has no AJA device 1.
	Aja->OutputConfiguration.MediaConfiguration.MediaConnection.Protocol = FAjaDeviceProvider::GetProtocolName();
	TStrongObjectPtr<UMediaCapture> AjaCapture(Aja->CreateMediaCapture());
	ASSERT_TRUE(AjaCapture.IsValid());
	EXPECT_FALSE(AjaCapture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	EXPECT_TRUE(Log.Contains(TEXT("there is no AJA device 1")));
}

TEST_F(MediaCaptureTest, ResizingAndCroppingFitTheSourceToTheOutput)
{
	// Resizing gives the viewport the output's size while capturing, and takes it back afterwards.
	FMediaCaptureOptions Resize;
	Resize.bResizeSourceBuffer = true;
	FCaptureRun Resized(MediaTest::Output(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	TSharedPtr<FSceneViewport> Small = MakeViewport(1280, 720, FLinearColor::White);
	ASSERT_TRUE(Resized.Capture->CaptureSceneViewport(Small, Resize));
	EXPECT_EQ(Small->GetSizeXY(), FIntPoint(1920, 1080));
	// The viewport is fixed at the output's 1920x1080 as soon as capture starts, before any frame.
	EXPECT_TRUE(Small->HasFixedSize());
	Engine().StepFrames(2);
	EXPECT_EQ(OutputStats(1).FramesReceived, 2);
	Resized.Capture->StopCapture(false);
	// Stopping clears the fixed size, which restores the widget size of 1280x720.
	EXPECT_FALSE(Small->HasFixedSize());
	EXPECT_EQ(Small->GetSizeXY(), FIntPoint(1280, 720));

	// Cropping takes the middle of a bigger viewport at the output's size.
	FMediaCaptureOptions Center;
	Center.Crop = EMediaCaptureCroppingType::Center;
	FCaptureRun Cropped(MediaTest::Output(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25")));
	TSharedPtr<FSceneViewport> Big = MakeViewport(2000, 1200, FLinearColor(0.f, 0.f, 1.f, 1.f));
	ASSERT_TRUE(Cropped.Capture->CaptureSceneViewport(Big, Center));
	// 1920x1080 is taken from the middle of 2000x1200. The viewport is all blue, so the centre
	// colour only shows that cropped frames arrive.
	Engine().StepFrames(3);
	EXPECT_EQ(OutputStats(2).FramesReceived, 3);
	EXPECT_EQ(OutputStats(2).LastFrameSize, FIntPoint(1920, 1080));
	EXPECT_EQ(OutputStats(2).LastCentreColor, FLinearColor(0.f, 0.f, 1.f, 1.f));

	// A viewport resized under a running capture no longer fits: the capture fails.
	Big->SetViewportSize(1000, 600);
	// 1000x600 is smaller than the 1920x1080 crop, so the next frame puts the capture into Error
	// and the delegate records it.
	Engine().StepFrames(1);
	EXPECT_EQ(Cropped.Capture->GetState(), EMediaCaptureState::Error);
	EXPECT_EQ(Cropped.States->Last(), EMediaCaptureState::Error);
}

TEST_F(MediaCaptureTest, StoppingAndLosingTheSourceEndTheCapture)
{
	TSharedPtr<FSceneViewport> Viewport = MakeViewport(1920, 1080, FLinearColor::White);
	FCaptureRun Graceful(MediaTest::Output(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	ASSERT_TRUE(Graceful.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	Engine().StepFrames(1);
	// StopCapture(true) waits: the state is StopRequested and the port stays open until the next
	// frame.
	Graceful.Capture->StopCapture(true);
	EXPECT_EQ(Graceful.Capture->GetState(), EMediaCaptureState::StopRequested);
	EXPECT_TRUE(OutputStats(1).bOpen);
	Engine().StepFrames(1);
	EXPECT_EQ(Graceful.Capture->GetState(), EMediaCaptureState::Stopped);
	EXPECT_FALSE(OutputStats(1).bOpen);

	// The viewport goes away while captured.
	FCaptureRun Orphaned(MediaTest::Output(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25")));
	TSharedPtr<FSceneViewport> Gone = MakeViewport(1920, 1080, FLinearColor::White);
	ASSERT_TRUE(Orphaned.Capture->CaptureSceneViewport(Gone, FMediaCaptureOptions()));
	Engine().StepFrames(1);
	FLogCapture Log;
	// Drops the test's only reference to the viewport; the next frame finds it gone.
	Gone.Reset();
	Engine().StepFrames(1);
	EXPECT_EQ(Orphaned.Capture->GetState(), EMediaCaptureState::Error);
	EXPECT_TRUE(Log.Contains(TEXT("its scene viewport is gone")));

	// A capture collected while it runs is stopped first, with a warning, and frees its port.
	FCaptureRun Dropped(MediaTest::Output(MediaTest::Blackmagic(), 1, 3, TEXT("1080p25")));
	ASSERT_TRUE(Dropped.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	Engine().StepFrames(1);
	Dropped.Capture.Reset();
	// Releasing the strong pointer and collecting garbage destroys the running capture. The log
	// opened above and the closed port 3 show it was stopped on the way.
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(Log.Contains(TEXT("is destroyed while it still runs")));
	EXPECT_FALSE(OutputStats(3).bOpen);
}

TEST_F(MediaCaptureTest, RenderTargetsAndFillAndKeyOutputsAreCapturedToo)
{
	TStrongObjectPtr<UTextureRenderTarget2D> Target(NewObject<UTextureRenderTarget2D>());
	Target->ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);
	// The target is 1920x1080, the output's size, and cleared to green, which is the centre colour
	// expected at port 1.
	Target->InitAutoFormat(1920, 1080);
	FCaptureRun ToTarget(MediaTest::Output(MediaTest::Blackmagic(), 1, 1, TEXT("1080p25")));
	ASSERT_TRUE(ToTarget.Capture->CaptureTextureRenderTarget2D(Target.Get(), FMediaCaptureOptions()));
	Engine().StepFrames(3);
	EXPECT_EQ(OutputStats(1).FramesReceived, 3);
	EXPECT_EQ(OutputStats(1).LastCentreColor, FLinearColor(0.f, 1.f, 0.f, 1.f));

	// Fill and key leave on two neighbouring ports.
	const FMediaIOOutputConfiguration FillAndKey = MediaTest::Output(MediaTest::Blackmagic(), 1, 2, TEXT("1080p25"), EMediaIOOutputType::FillAndKey);
	// The key port is the fill port plus one: 2 + 1 = 3.
	ASSERT_EQ(FillAndKey.KeyPortIdentifier, 3);
	FCaptureRun Keyed(FillAndKey);
	TSharedPtr<FSceneViewport> Viewport = MakeViewport(1920, 1080, FLinearColor::White);
	ASSERT_TRUE(Keyed.Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	Engine().StepFrames(3);
	EXPECT_EQ(OutputStats(2).FramesReceived, 3);
	// Both the fill port and the key port receive every one of the three frames.
	EXPECT_EQ(OutputStats(3).FramesReceived, 3);
}

TEST_F(FailingOutputCaptureTest, AnOutputThatFailsToInitialiseEndsTheCaptureInError)
{
	const FMediaIOOutputConfiguration Configuration = MediaTest::Output(FAjaDeviceProvider::GetProviderName(), 1, 4, TEXT("1080p25"));
	UAjaMediaOutput* Aja = NewObject<UAjaMediaOutput>();
	Aja->OutputConfiguration = Configuration;
	TStrongObjectPtr<UMediaCapture> Capture(Aja->CreateMediaCapture());
	ASSERT_TRUE(Capture.IsValid());
	TSharedPtr<FSceneViewport> Viewport = MakeViewport(1920, 1080, FLinearColor::White);
	// Starting still succeeds; the output's failure shows only once preparing runs on a later
	// frame.
	ASSERT_TRUE(Capture->CaptureSceneViewport(Viewport, FMediaCaptureOptions()));
	EXPECT_EQ(Capture->GetState(), EMediaCaptureState::Preparing);
	Engine().StepFrames(2);
	EXPECT_EQ(Capture->GetState(), EMediaCaptureState::Error);
	// The failed AJA port 4 never received a frame.
	EXPECT_EQ(OutputStats(4, 1, EStandInCaptureCardVendor::Aja).FramesReceived, 0);
}
