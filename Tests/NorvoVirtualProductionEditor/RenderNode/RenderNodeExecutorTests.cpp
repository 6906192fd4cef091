#include "CoreMinimal.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MoviePipeline.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "RenderNode/NorvoMoviePipelineExecutorJob.h"
#include "RenderNode/NorvoMoviePipelineInProcessExecutor.h"
#include "RenderNode/NorvoMoviePipelinePIEExecutor.h"
#include "RenderNode/NorvoRenderNodeOutputList.h"
#include "RenderNode/NorvoRenderSceneViewExtension.h"
#include "RenderNode/RenderNodeTestSupport.h"
#include "SceneView.h"
#include "TestTempDirectory.h"
#include "UObject/UObjectIterator.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

// The render node's executor against a small recorded take: rig removal, segments, and the events a controller
// receives on a loopback UDP socket.

namespace
{
	const TCHAR* const EditorCategory = TEXT("LogNorvoVirtualProductionEditor");

	std::string Utf8Of(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	class FRenderNodeTest : public ::testing::Test
	{
	protected:
		FRenderNodeProject Project;
		FLogCapture Log;
		FScopedTestEngine Engine{Project.MakeOptions()};
		FTestTempDirectory Output;
		FTestUdpReceiver Controller;
		TArray<UObject*> Rooted;

		void SetUp() override
		{
			ASSERT_TRUE(Engine.IsRunning());
			ASSERT_TRUE(UNorvoHeadlessFunctionLibrary::ConfigureSocket(TEXT("127.0.0.1"), Controller.Port()));
		}

		void TearDown() override
		{
			for (UObject* Object : Rooted)
			{
				if (ULevelSequence* Sequence = Cast<ULevelSequence>(Object))
				{
					ReleaseRenderSequence(Sequence);
				}
				else
				{
					Object->RemoveFromRoot();
				}
			}
		}

		template <typename T>
		T* Keep(T* Object)
		{
			Rooted.Add(Object);
			return Object;
		}

		FString OutputDir() const { return UTF8_TO_TCHAR(Output.Path().c_str()); }

		UNorvoMoviePipelineInProcessExecutor* MakeExecutor()
		{
			UNorvoMoviePipelineInProcessExecutor* Executor = NewObject<UNorvoMoviePipelineInProcessExecutor>(GetTransientPackage());
			Executor->AddToRoot();
			return Keep(Executor);
		}

		/**
		 * Runs frames until the executor stopped rendering (the 200 frames' wait, the render, and the moment its final
		 * events get to leave); true when it did.
		 */
		bool RenderToEnd(UMoviePipelineExecutorBase* Executor)
		{
			return Engine.StepFramesUntil([Executor]() { return !Executor->IsRendering(); }, 1000000);
		}

		/** A datagram the controller received, and when (real seconds). */
		struct FReceived
		{
			std::string Bytes;
			double Seconds;
		};

		/**
		 * As RenderToEnd, taking in the controller's datagrams after every frame, so that each has its arrival time
		 * and none waits in the socket's buffer. A frame lasts at least MinFrameSeconds of real time, as a frame
		 * that renders a scene would; the longest frame is given back.
		 */
		std::vector<FReceived> RenderAndReceive(UMoviePipelineExecutorBase* Executor, double MinFrameSeconds = 0.0, double* OutLongestFrame = nullptr)
		{
			std::vector<FReceived> Received;
			const auto TakeIn = [this, &Received]()
			{
				std::string Bytes;
				while (Controller.Receive(Bytes, 0.0))
				{
					Received.push_back({Bytes, FPlatformTime::Seconds()});
				}
			};
			double LongestFrame = 0.0;
			double FrameStart = FPlatformTime::Seconds();
			EXPECT_TRUE(Engine.StepFramesUntil([&]()
			{
				// The frame's cost in real time, not a wait for anything: the engine keeps running on its own.
				const double Left = MinFrameSeconds - (FPlatformTime::Seconds() - FrameStart);
				if (Left > 0.0)
				{
					FPlatformProcess::Sleep((float)Left);
				}
				TakeIn();
				const double Now = FPlatformTime::Seconds();
				LongestFrame = FMath::Max(LongestFrame, Now - FrameStart);
				FrameStart = Now;
				return !Executor->IsRendering();
			}, 1000000));
			// The last events leave the sender's thread just before the render ends.
			std::string Bytes;
			while (Controller.Receive(Bytes, 0.5))
			{
				Received.push_back({Bytes, FPlatformTime::Seconds()});
			}
			if (OutLongestFrame)
			{
				*OutLongestFrame = LongestFrame;
			}
			return Received;
		}

		/** The written files of the render, sorted, as full paths. */
		TArray<FString> WrittenFiles(const FString& Directory) const
		{
			TArray<FString> Files;
			IFileManager::Get().FindFilesRecursive(Files, *Directory, TEXT("*.png"), true, false);
			Files.Sort();
			return Files;
		}
	};
}

TEST_F(FRenderNodeTest, RendersTheSegmentWithoutTheRigAndReportsProgressDoneAndTheFilesOverUdp)
{
	// The take's range starts at display frame 10; the node renders its frames 5 to 25 as segment 7.
	FScopedRenderCommandLine Options(TEXT("-NorvoStartFrame=5 -NorvoEndFrame=25 -NorvoSegment=7"));
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Scene_01_Take"), FFrameRate(30, 1), 10, 60));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir() / TEXT("{sequence_name}/"), UNorvoMoviePipelineExecutorJob::StaticClass()));
	UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();

	Executor->Execute(Queue);
	EXPECT_TRUE(Log.Contains(TEXT("Starting norvo inprocess"), EditorCategory, ELogVerbosity::Warning));
	EXPECT_EQ(Executor->GetActiveJob(), Queue->GetJobs()[0]);
	ASSERT_TRUE(RenderToEnd(Executor)) << TCHAR_TO_UTF8(*Log.Dump());

	// The rig the map was saved with is gone, each actor destroyed once; the rest of the map stays.
	UWorld* RenderWorld = Engine.GetGameWorld();
	ASSERT_NE(RenderWorld, nullptr);
	EXPECT_EQ(RenderWorld->GetName(), TEXT("RenderTake"));
	TArray<FString> Alive;
	for (TActorIterator<AActor> It(RenderWorld); It; ++It)
	{
		if (!It->IsPendingKillPending())
		{
			Alive.Add(It->GetName());
		}
	}
	for (const TCHAR* Rig : GRenderTakeRigActors)
	{
		EXPECT_FALSE(Alive.Contains(Rig)) << TCHAR_TO_UTF8(Rig);
		EXPECT_EQ(Log.Count(FString(TEXT("Destroying ")) + Rig, EditorCategory, ELogVerbosity::Log), 1) << TCHAR_TO_UTF8(Rig);
	}
	for (const TCHAR* Kept : GRenderTakeKeptActors)
	{
		EXPECT_TRUE(Alive.Contains(Kept)) << TCHAR_TO_UTF8(Kept);
		EXPECT_FALSE(Log.Contains(FString(TEXT("Destroying ")) + Kept)) << TCHAR_TO_UTF8(Kept);
	}

	// Display frames 15 to 34 of the take, named for the segment, each showing its time in the whole take.
	const FString Folder = OutputDir() / TEXT("Scene_01_Take");
	const TArray<FString> Files = WrittenFiles(Folder);
	ASSERT_EQ(Files.Num(), 20) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(FPaths::GetCleanFilename(Files[0]), TEXT("Scene_01_Take_CamA.0015_0007.png"));
	EXPECT_EQ(FPaths::GetCleanFilename(Files.Last()), TEXT("Scene_01_Take_CamA.0034_0007.png"));
	EXPECT_EQ(ReadFirstPixelMilliseconds(Files[0]), 167) << "5 frames at 30 a second";
	EXPECT_EQ(ReadFirstPixelMilliseconds(Files[1]), 200);

	// Progress by real time (this render may be over before the first half second), then done, then the files.
	const std::vector<std::string> Datagrams = Controller.ReceiveUntil("OutputComplete");
	ASSERT_GE(Datagrams.size(), 2u);
	const std::regex Progress("\\{\"event\":\"JobStatus\",\"data\":\\{(\"time_elapsed\":\\d+,)?\"progress\":(\\d+),\"time_remaining\":\\d+,\"status\":\"P\"\\}\\}");
	for (size_t Index = 0; Index + 2 < Datagrams.size(); ++Index)
	{
		EXPECT_TRUE(std::regex_match(Datagrams[Index], Progress)) << Datagrams[Index];
	}
	EXPECT_EQ(Datagrams[Datagrams.size() - 2], "{\"event\":\"JobStatus\",\"data\":{\"status\":\"D\",\"progress\":100,\"time_remaining\":0}}");
	std::string Expected = "{\"event\":\"OutputComplete\",\"data\":{\"path\":[";
	for (int32 Index = 0; Index < Files.Num(); ++Index)
	{
		Expected += (Index ? ",\"" : "\"") + Utf8Of(Files[Index]) + "\"";
	}
	Expected += "],\"part\":1,\"parts\":1}}";
	EXPECT_EQ(Datagrams.back(), Expected);
	std::string Extra;
	EXPECT_FALSE(Controller.Receive(Extra, 0.2)) << "nothing after the file list: " << Extra;
	EXPECT_TRUE(Log.Contains(TEXT("Render wrote 20 files, listed in 1 OutputComplete events"), EditorCategory, ELogVerbosity::Display));

	// The getters once the render is over.
	FTimespan Elapsed = FTimespan::FromSeconds(3.0);
	EXPECT_FALSE(Executor->GetTimeElapsed(Elapsed));
	EXPECT_EQ(Elapsed, FTimespan::FromSeconds(3.0)) << "left untouched";
	EXPECT_EQ(Executor->GetProgressPercentage(), 0);
	EXPECT_EQ(Executor->GetEstimatedTimeRemaining(), FTimespan::Zero());
	EXPECT_EQ(Executor->GetCurrentPipelineIndex(), 0);
}

TEST_F(FRenderNodeTest, ProgressGoesOutTwiceASecondOfRealTimeFromTheMapsLoadToTheEnd)
{
	// Frames of 10 ms of real time, as a render of a scene takes: the map's 200 frames' wait lasts 2 s and the render
	// of 100 frames 1 s, while the world's clock runs three times as fast.
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Paced"), FFrameRate(30, 1), 0, 100));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir(), UNorvoMoviePipelineExecutorJob::StaticClass()));
	UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
	Executor->Execute(Queue);
	double LongestFrame = 0.0;
	const std::vector<FReceived> Received = RenderAndReceive(Executor, 0.01, &LongestFrame);

	std::vector<FReceived> Progress;
	for (const FReceived& Datagram : Received)
	{
		if (Datagram.Bytes.find("\"status\":\"P\"") != std::string::npos)
		{
			Progress.push_back(Datagram);
		}
	}
	ASSERT_GE(Progress.size(), 5u) << "about 3 s of rendering";
	// The first comes while the map settles: no pipeline has started, so there is no elapsed time to tell.
	EXPECT_EQ(Progress[0].Bytes, "{\"event\":\"JobStatus\",\"data\":{\"progress\":0,\"time_remaining\":0,\"status\":\"P\"}}");
	const std::regex ProgressForm("\\{\"event\":\"JobStatus\",\"data\":\\{(\"time_elapsed\":\\d+,)?\"progress\":(\\d+),\"time_remaining\":\\d+,\"status\":\"P\"\\}\\}");
	int LastPercent = 0;
	bool bSawPartialProgress = false;
	for (size_t Index = 0; Index < Progress.size(); ++Index)
	{
		std::smatch Match;
		ASSERT_TRUE(std::regex_match(Progress[Index].Bytes, Match, ProgressForm)) << Progress[Index].Bytes;
		const int Percent = std::stoi(Match[2].str());
		EXPECT_GE(Percent, LastPercent);
		bSawPartialProgress |= Percent > 0 && Percent < 100;
		LastPercent = Percent;
		if (Index > 0)
		{
			// Half a second apart, give or take the frame each is sent on and the frame it is read on.
			const double Gap = Progress[Index].Seconds - Progress[Index - 1].Seconds;
			EXPECT_GE(Gap, 0.5 - 2.0 * LongestFrame - 0.05) << "event " << Index;
			EXPECT_LE(Gap, 0.5 + 2.0 * LongestFrame + 0.25) << "event " << Index;
		}
	}
	EXPECT_TRUE(bSawPartialProgress) << "a tick came while the frames were rendered";
	ASSERT_GE(Received.size(), Progress.size() + 2);
	EXPECT_EQ(Received[Received.size() - 2].Bytes, "{\"event\":\"JobStatus\",\"data\":{\"status\":\"D\",\"progress\":100,\"time_remaining\":0}}");
	EXPECT_NE(Received.back().Bytes.find("{\"event\":\"OutputComplete\""), std::string::npos);

	// The node's own log tells the same story.
	EXPECT_TRUE(Log.Contains(TEXT("Render progress 0%"), EditorCategory, ELogVerbosity::Display)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(TEXT("Render done"), EditorCategory, ELogVerbosity::Display));
}

TEST_F(FRenderNodeTest, AFiveThousandFrameSegmentIsListedInWholeEventsThatEachFitADatagram)
{
	FScopedRenderCommandLine Options(TEXT("-NorvoStartFrame=1000 -NorvoEndFrame=6000 -NorvoSegment=2"));
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Scene_02_LongTake"), FFrameRate(25, 1), 0, 6000));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir() / TEXT("{sequence_name}/"), UNorvoMoviePipelineExecutorJob::StaticClass()));
	OutputSettingOf(Queue)->OutputResolution = FIntPoint(1, 1);
	UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
	Executor->Execute(Queue);
	const std::vector<FReceived> Received = RenderAndReceive(Executor);
	const TArray<FString> Files = WrittenFiles(OutputDir() / TEXT("Scene_02_LongTake"));
	ASSERT_EQ(Files.Num(), 5000) << TCHAR_TO_UTF8(*Log.Dump());

	// Done, then the list in parts: each a whole event within one datagram, numbered, together every file in order.
	const auto Done = std::find_if(Received.begin(), Received.end(), [](const FReceived& Datagram) { return Datagram.Bytes.find("\"status\":\"D\"") != std::string::npos; });
	ASSERT_NE(Done, Received.end());
	const std::vector<FReceived> Parts(Done + 1, Received.end());
	ASSERT_GT(Parts.size(), 1u);
	std::vector<std::string> Listed;
	for (size_t Index = 0; Index < Parts.size(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_LE(Parts[Index].Bytes.size(), 65507u);
		const nlohmann::json Event = nlohmann::json::parse(Parts[Index].Bytes);
		EXPECT_EQ(Event["event"], "OutputComplete");
		EXPECT_EQ(Event["data"]["part"], Index + 1);
		EXPECT_EQ(Event["data"]["parts"], Parts.size());
		for (const nlohmann::json& Path : Event["data"]["path"])
		{
			Listed.push_back(Path.get<std::string>());
		}
	}
	ASSERT_EQ(Listed.size(), 5000u);
	for (int32 Index = 0; Index < Files.Num(); ++Index)
	{
		ASSERT_EQ(Listed[Index], Utf8Of(Files[Index])) << Index;
	}
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Render wrote 5000 files, listed in %d OutputComplete events"), (int32)Parts.size()), EditorCategory, ELogVerbosity::Display));
}

TEST(RenderNodeOutputList, EachEventFitsItsSizeAndThePartsTogetherListEveryPathInOrder)
{
	const FString Event = TEXT("OutputComplete");
	// The event around an empty list at part 1 of 1 is 64 bytes; a path adds its quoted text and a comma after the first.
	const FString Ten = TEXT("/r/a_0.png");
	const FString TooLong = FString::ChrN(100, TEXT('x'));
	struct FCase
	{
		const char* Name;
		TArray<FString> Paths;
		int32 MaxBytes;
		std::vector<size_t> PathsPerPart;
		/** The part that holds a path too long for any event, sent alone; -1 for none. */
		int32 OversizedPart;
	};
	const FCase Cases[] = {
		{"no files: one event with an empty list", {}, 65507, {0}, -1},
		{"all fit", {Ten, Ten, Ten}, 65507, {3}, -1},
		{"two fit to the byte, the third goes on", {Ten, Ten, Ten}, 64 + 12 + 13, {2, 1}, -1},
		{"one a part", {Ten, Ten, Ten}, 64 + 12, {1, 1, 1}, -1},
		// Escaped, a quote and a tab take two bytes each: the pair no longer fits.
		{"escapes count as sent", {TEXT("/r/\"\t.png"), Ten}, 64 + 13 + 12, {1, 1}, -1},
		{"a path too long for any event goes alone; the others around it stay", {Ten, TooLong, Ten}, 64 + 12 + 13, {1, 1, 1}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TArray<FString> Data = NorvoRenderNodeOutputList::BuildEventData(Event, Case.Paths, Case.MaxBytes);
		ASSERT_EQ((size_t)Data.Num(), Case.PathsPerPart.size());
		std::vector<std::string> Listed;
		for (int32 Part = 0; Part < Data.Num(); ++Part)
		{
			const nlohmann::json Parsed = nlohmann::json::parse(Utf8Of(Data[Part]));
			EXPECT_EQ(Parsed["part"], Part + 1);
			EXPECT_EQ(Parsed["parts"], Data.Num());
			EXPECT_EQ(Parsed["path"].size(), Case.PathsPerPart[Part]);
			const std::string Whole = nlohmann::json({{"event", Utf8Of(Event)}, {"data", Parsed}}).dump();
			if (Part != Case.OversizedPart)
			{
				EXPECT_LE(Whole.size(), (size_t)Case.MaxBytes) << Whole;
			}
			for (const nlohmann::json& Path : Parsed["path"])
			{
				Listed.push_back(Path.get<std::string>());
			}
		}
		std::vector<std::string> Expected;
		for (const FString& Path : Case.Paths)
		{
			Expected.push_back(Utf8Of(Path));
		}
		EXPECT_EQ(Listed, Expected);
	}
}

TEST_F(FRenderNodeTest, TheFrameAndSegmentOptionsBecomeTheOutputRangeNameAndTimeOffset)
{
	struct FCase
	{
		const TCHAR* Options;
		FFrameRate Rate;
		int32 RangeStart;
		bool bStarts;
		bool bCustom;
		int32 CustomStart;
		int32 CustomEnd;
		const TCHAR* NameFormat;
		double TimeOffset;
		const TCHAR* Error;
	};
	const TCHAR* const Plain = TEXT("{sequence_name}_CamA.{frame_number}");
	const FCase Cases[] = {
		// Rendered whole: the take's frames, as its segments count them.
		{TEXT(""), FFrameRate(30, 1), 0, true, true, 0, 300, Plain, 0.0, nullptr},
		{TEXT(""), FFrameRate(25, 1), 1000, true, true, 1000, 1300, Plain, 0.0, nullptr},
		{TEXT("-NorvoStartFrame=100"), FFrameRate(30, 1), 0, true, true, 100, 0, Plain, 100.0 / 30.0, nullptr},
		{TEXT("-NorvoStartFrame=100 -NorvoEndFrame=200"), FFrameRate(25, 1), 1000, true, true, 1100, 1200, Plain, 4.0, nullptr},
		{TEXT("-NorvoEndFrame=40 -NorvoSegment=12345"), FFrameRate(25, 1), 1000, true, true, 0, 1040, TEXT("{sequence_name}_CamA.{frame_number}_12345"), 0.0, nullptr},
		{TEXT("-NorvoStartFrame=-2 -NorvoSegment=7"), FFrameRate(30, 1), 10, true, true, 8, 0, TEXT("{sequence_name}_CamA.{frame_number}_0007"), -2.0 / 30.0, nullptr},
		{TEXT("-NorvoSegment=7"), FFrameRate(30, 1), 0, true, true, 0, 300, Plain, 0.0, nullptr},
		// What does not parse is refused, never read as frame 0 (which would render another segment's frames).
		{TEXT("-NorvoStartFrame=abc"), FFrameRate(30, 1), 0, false, false, 0, 0, Plain, 0.0, TEXT("-NorvoStartFrame=abc is not a whole number")},
		{TEXT("-NorvoStartFrame=5 -NorvoEndFrame=12x"), FFrameRate(30, 1), 0, false, false, 0, 0, Plain, 0.0, TEXT("-NorvoEndFrame=12x is not a whole number")},
		{TEXT("-NorvoStartFrame=99999999999"), FFrameRate(30, 1), 0, false, false, 0, 0, Plain, 0.0, TEXT("is not a whole number")},
		// Counted from a take that starts at frame 1000, a frame near the largest number is past the largest frame.
		{TEXT("-NorvoStartFrame=2147483000"), FFrameRate(25, 1), 1000, false, true, 0, 0, Plain, 2147483000.0 / 25.0, TEXT("lie beyond the frames a sequence has")},
		// The segment ends up in every file name: only digits.
		{TEXT("-NorvoStartFrame=5 -NorvoSegment=../x"), FFrameRate(30, 1), 0, false, false, 0, 0, Plain, 0.0, TEXT("-NorvoSegment=../x is not a segment number")},
		{TEXT("-NorvoStartFrame=5"), FFrameRate(0, 1), 0, false, true, 0, 0, Plain, 0.0, TEXT("Framerate is 0 can not render")},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8Of(Case.Options));
		Log.Clear();
		FScopedRenderCommandLine Options(Case.Options);
		ULevelSequence* Sequence = Keep(MakeRenderSequence(*FString::Printf(TEXT("Segment_%d"), Index++), Case.Rate, Case.RangeStart, Case.RangeStart + 300));
		UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir(), UNorvoMoviePipelineExecutorJob::StaticClass()));
		UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
		Executor->Execute(Queue);

		const UMoviePipelineOutputSetting* Output = OutputSettingOf(Queue);
		EXPECT_EQ(Output->bUseCustomPlaybackRange, Case.bCustom);
		EXPECT_EQ(Output->CustomStartFrame, Case.CustomStart);
		EXPECT_EQ(Output->CustomEndFrame, Case.CustomEnd);
		EXPECT_EQ(Output->FileNameFormat, Case.NameFormat);
		ASSERT_TRUE(Executor->GetSceneViewExtension().IsValid());
		EXPECT_NEAR(Executor->GetSceneViewExtension()->TimeOffsetSeconds, Case.TimeOffset, 1e-9);
		if (Case.Error)
		{
			EXPECT_TRUE(Log.Contains(Case.Error, EditorCategory, ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
		}
		else
		{
			EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, EditorCategory), 0) << TCHAR_TO_UTF8(*Log.Dump());
		}
		// A refused render ends at once (a render process then exits as failed) and never opens the map; the others
		// travel to it with the next frame.
		EXPECT_EQ(Executor->IsRendering(), Case.bStarts);
		Engine.StepFrames(1);
		const UWorld* GameWorld = Engine.GetGameWorld();
		EXPECT_EQ(GameWorld && GameWorld->GetName() == TEXT("RenderTake"), Case.bStarts);
		Executor->RemoveFromRoot();
		Rooted.Remove(Executor);
		if (UWorld* World = Engine.GetGameWorld())
		{
			// The next case opens the map again from a world that is not it.
			World->DestroyWorld(true);
			GEngine->DestroyWorldContext(World);
		}
	}
}

TEST_F(FRenderNodeTest, TheViewExtensionMovesEveryViewFamilysWorldTime)
{
	TSharedRef<FNorvoRenderSceneViewExtension, ESPMode::ThreadSafe> Extension = FSceneViewExtensions::NewExtension<FNorvoRenderSceneViewExtension>();
	Extension->TimeOffsetSeconds = 4.0;
	FSceneViewFamily Family(FSceneViewFamily::ConstructionValues(nullptr, nullptr).SetWorldTimes(1.25f, 0.04f, 1.25f));
	bool bRegistered = false;
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Active : FSceneViewExtensions::GatherActiveExtensions(FSceneViewExtensionContext(Engine.GetEditorWorld())))
	{
		bRegistered |= &Active.Get() == static_cast<ISceneViewExtension*>(&Extension.Get());
		Active->SetupViewFamily(Family);
	}
	EXPECT_TRUE(bRegistered);
	EXPECT_FLOAT_EQ(Family.CurrentWorldTime, 5.25f);

	// The engine keeps it weakly: released by its owner, it takes part in no further family.
	const ISceneViewExtension* Released = &Extension.Get();
	{
		TSharedRef<FNorvoRenderSceneViewExtension, ESPMode::ThreadSafe> Moved = MoveTemp(Extension);
	}
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Active : FSceneViewExtensions::GatherActiveExtensions(FSceneViewExtensionContext(Engine.GetEditorWorld())))
	{
		EXPECT_NE(&Active.Get(), Released);
	}
}

TEST_F(FRenderNodeTest, AFailedRenderSendsTheFailedStatusOnlyAndAJobWithoutOutputSettingNeverStarts)
{
	// The output folder cannot be made: a file stands where it would be.
	const FString Blocked = OutputDir() / TEXT("Blocked");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a folder"), *Blocked));
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Failing"), FFrameRate(30, 1), 0, 30));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, Blocked / TEXT("frames/"), UNorvoMoviePipelineExecutorJob::StaticClass()));
	UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
	Executor->Execute(Queue);
	ASSERT_TRUE(RenderToEnd(Executor));
	const std::vector<std::string> Datagrams = Controller.ReceiveUntil("\"status\":\"F\"");
	ASSERT_FALSE(Datagrams.empty());
	EXPECT_EQ(Datagrams.back(), "{\"event\":\"JobStatus\",\"data\":{\"status\":\"F\",\"time_remaining\":0}}");
	for (const std::string& Datagram : Datagrams)
	{
		EXPECT_EQ(Datagram.find("\"status\":\"D\""), std::string::npos) << "a failed render is never reported done";
		EXPECT_EQ(Datagram.find("OutputComplete"), std::string::npos);
	}

	// A configuration without an enabled output setting: refused, the map is not opened.
	Log.Clear();
	UMoviePipelineQueue* NoOutput = Keep(MakeRenderQueue(Sequence, OutputDir(), UNorvoMoviePipelineExecutorJob::StaticClass()));
	OutputSettingOf(NoOutput)->SetIsEnabled(false);
	if (UWorld* World = Engine.GetGameWorld())
	{
		World->DestroyWorld(true);
		GEngine->DestroyWorldContext(World);
	}
	UNorvoMoviePipelineInProcessExecutor* Refusing = MakeExecutor();
	Refusing->Execute(NoOutput);
	EXPECT_TRUE(Log.Contains(TEXT("Output setting not valid"), EditorCategory, ELogVerbosity::Error));
	EXPECT_FALSE(Refusing->IsRendering());
	Engine.StepFrames(2);
	EXPECT_EQ(Engine.GetGameWorld(), nullptr);
}

TEST_F(FRenderNodeTest, FilePathsAreSentAsJsonWhateverCharactersTheyHold)
{
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Quoted"), FFrameRate(30, 1), 0, 2));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir() / TEXT("a \"quoted\" folder/"), UNorvoMoviePipelineExecutorJob::StaticClass()));
	OutputSettingOf(Queue)->FileNameFormat = TEXT("{sequence_name}\t{frame_number}");
	UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
	Executor->Execute(Queue);
	ASSERT_TRUE(RenderToEnd(Executor));
	const std::vector<std::string> Datagrams = Controller.ReceiveUntil("OutputComplete");
	ASSERT_FALSE(Datagrams.empty());
	const std::string Folder = Utf8Of(OutputDir()) + "/a \\\"quoted\\\" folder/";
	EXPECT_EQ(Datagrams.back(), "{\"event\":\"OutputComplete\",\"data\":{\"path\":[\"" + Folder + "Quoted\\t0000.png\",\"" + Folder + "Quoted\\t0001.png\"],\"part\":1,\"parts\":1}}");
}

TEST_F(FRenderNodeTest, TheExecutorsGettersWithAndWithoutAPipeline)
{
	// No render yet: no job, no pipeline.
	UNorvoMoviePipelineInProcessExecutor* InProcess = MakeExecutor();
	UNorvoMoviePipelinePIEExecutor* PIE = Keep(NewObject<UNorvoMoviePipelinePIEExecutor>(GetTransientPackage()));
	PIE->AddToRoot();
	FTimespan Elapsed = FTimespan::FromSeconds(1.0);
	EXPECT_EQ(InProcess->GetProgressPercentage(), 0);
	EXPECT_EQ(PIE->GetProgressPercentage(), -1);
	for (bool bHasElapsed : {InProcess->GetTimeElapsed(Elapsed), PIE->GetTimeElapsed(Elapsed)})
	{
		EXPECT_FALSE(bHasElapsed);
	}
	EXPECT_EQ(Elapsed, FTimespan::FromSeconds(1.0));
	EXPECT_EQ(PIE->GetEstimatedTimeRemaining(), FTimespan::Zero());
	EXPECT_EQ(InProcess->GetActiveJob(), nullptr);
	EXPECT_EQ(PIE->GetActiveJob(), nullptr);
	EXPECT_EQ(PIE->GetCurrentPipelineIndex(), -1);
	EXPECT_FALSE(PIE->TriggerOutputUpload());

	// The play-in-editor executor renders 1000 frames in a play session; 379 in, the getters read 37 percent.
	ULevelSequence* Sequence = Keep(MakeRenderSequence(TEXT("Long"), FFrameRate(30, 1), 0, 1000));
	UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Sequence, OutputDir(), UMoviePipelineExecutorJob::StaticClass()));
	OutputSettingOf(Queue)->OutputResolution = FIntPoint(1, 1);
	PIE->Execute(Queue);
	UMoviePipeline* Pipeline = nullptr;
	ASSERT_TRUE(Engine.StepFramesUntil([&Pipeline]()
	{
		for (TObjectIterator<UMoviePipeline> It; It; ++It)
		{
			if (It->GetNumOutputFramesProduced() == 379)
			{
				Pipeline = *It;
				return true;
			}
		}
		return false;
	}, 500));
	EXPECT_NE(Engine.GetPlayWorld(), nullptr);
	EXPECT_EQ(Pipeline->GetTypedOuter<UWorld>(), Engine.GetPlayWorld());
	EXPECT_EQ(PIE->GetProgressPercentage(), 37);
	EXPECT_TRUE(PIE->GetTimeElapsed(Elapsed));
	EXPECT_GE(Elapsed, FTimespan::Zero());
	EXPECT_EQ(PIE->GetCurrentPipelineIndex(), 0);
	EXPECT_EQ(PIE->GetActiveJob(), nullptr) << "the queue's job is the engine's own class";
	EXPECT_FALSE(PIE->TriggerOutputUpload());

	// The session ends with the render, and the files are there.
	ASSERT_TRUE(Engine.StepFramesUntil([PIE]() { return !PIE->IsRendering(); }, 700));
	EXPECT_EQ(Engine.GetPlayWorld(), nullptr);
	EXPECT_EQ(WrittenFiles(OutputDir()).Num(), 1000);
	EXPECT_EQ(PIE->GetProgressPercentage(), -1);
	EXPECT_FALSE(PIE->TriggerOutputUpload());
}

TEST_F(FRenderNodeTest, ThePlayInEditorExecutorRendersATakeWholeFromItsOwnFirstFrameAndLeavesTheJobAsTheUserSetIt)
{
	// A take saved at 23976 ticks a second, which the engine alone would start a frame before its timecode's frame.
	const int32 Frames = 6;
	ULevelSequence* Take = Keep(MakeTakeSavedAt23976(TEXT("Scene_05_Take_01"), Frames));
	const FFrameTime EngineStart = FFrameRate::TransformTime(FFrameTime(FFrameNumber(FTakeSavedAt23976::NearestTick(FTakeSavedAt23976::FirstFrame))),
		FTakeSavedAt23976::TickResolution, FTakeSavedAt23976::DisplayRate);
	ASSERT_EQ(EngineStart.FloorToFrame().Value, FTakeSavedAt23976::FirstFrame - 1);

	struct FCase
	{
		const char* Name;
		bool bUserRange;
		/** The frames rendered: from the take's first frame on. */
		int32 FirstRendered;
		int32 Rendered;
	};
	const FCase Cases[] = {
		{"no range of the user's: the take whole", false, 0, Frames},
		{"the user's own range", true, 2, 3},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FString Folder = OutputDir() / FString::Printf(TEXT("Render_%d"), Index++);
		UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Take, Folder, UMoviePipelineExecutorJob::StaticClass()));
		UMoviePipelineOutputSetting* Output = OutputSettingOf(Queue);
		Output->bUseCustomPlaybackRange = Case.bUserRange;
		Output->CustomStartFrame = Case.bUserRange ? FTakeSavedAt23976::FirstFrame + Case.FirstRendered : 17;
		Output->CustomEndFrame = Case.bUserRange ? FTakeSavedAt23976::FirstFrame + Case.FirstRendered + Case.Rendered : 19;
		const int32 StartBefore = Output->CustomStartFrame;
		const int32 EndBefore = Output->CustomEndFrame;
		UNorvoMoviePipelinePIEExecutor* PIE = Keep(NewObject<UNorvoMoviePipelinePIEExecutor>(GetTransientPackage()));
		PIE->AddToRoot();
		PIE->Execute(Queue);
		ASSERT_TRUE(Engine.StepFramesUntil([PIE]() { return !PIE->IsRendering(); }, 500));

		const TArray<FString> Files = WrittenFiles(Folder);
		ASSERT_EQ(Files.Num(), Case.Rendered) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(FPaths::GetCleanFilename(Files[0]), FString::Printf(TEXT("Scene_05_Take_01_CamA.%d.png"), FTakeSavedAt23976::FirstFrame + Case.FirstRendered));
		EXPECT_EQ(FPaths::GetCleanFilename(Files.Last()), FString::Printf(TEXT("Scene_05_Take_01_CamA.%d.png"), FTakeSavedAt23976::FirstFrame + Case.FirstRendered + Case.Rendered - 1));
		// The job in the user's queue reads as it did before the render.
		EXPECT_EQ(Output->bUseCustomPlaybackRange, Case.bUserRange);
		EXPECT_EQ(Output->CustomStartFrame, StartBefore);
		EXPECT_EQ(Output->CustomEndFrame, EndBefore);
	}
}

TEST_F(FRenderNodeTest, ATakeRenderedWholeStartsOnItsOwnFirstFrameAtEveryTickResolution)
{
	// Earlier builds saved takes at 23976, 23980 or 29970 ticks a second, no whole number of ticks a frame: a take then
	// starts on the tick nearest its frame, which for about half of them lies a fraction of a tick before it. Today's
	// resolutions are whole ticks a frame.
	struct FCase
	{
		const char* Name;
		FFrameRate DisplayRate;
		FFrameRate TickResolution;
		/** Whether some first tick lies before its frame (otherwise every tick a take starts on is a frame's first). */
		bool bTickBeforeItsFrame;
	};
	const FCase Cases[] = {
		{"59.94 at 23976", FFrameRate(60000, 1001), FFrameRate(23976, 1), true},
		{"29.97 at 23976", FFrameRate(30000, 1001), FFrameRate(23976, 1), true},
		{"23.976 at 23980", FFrameRate(24000, 1001), FFrameRate(23980, 1), true},
		{"29.97 at 29970", FFrameRate(30000, 1001), FFrameRate(29970, 1), true},
		{"59.94 at 29970", FFrameRate(60000, 1001), FFrameRate(29970, 1), true},
		{"29.97 at 24000000/1001", FFrameRate(30000, 1001), FFrameRate(24000000, 1001), false},
		{"59.94 at 24000000/1001", FFrameRate(60000, 1001), FFrameRate(24000000, 1001), false},
		{"25 at 24000", FFrameRate(25, 1), FFrameRate(24000, 1), false},
	};
	const int32 Frames = 4;
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A frame of 14:00 whose nearest tick lies before it where there is one, which the engine would round down.
		const int32 Hour = FTimecode(14, 0, 0, 0, FTimecode::UseDropFormatTimecode(Case.DisplayRate)).ToFrameNumber(Case.DisplayRate).Value;
		int32 FirstFrame = Hour;
		const auto EngineFirstFrame = [&Case](int32 Frame)
		{
			const FFrameNumber Tick(NearestTickOfFrame(Frame, Case.DisplayRate, Case.TickResolution));
			return FFrameRate::TransformTime(FFrameTime(Tick), Case.TickResolution, Case.DisplayRate).FloorToFrame().Value;
		};
		while (Case.bTickBeforeItsFrame && EngineFirstFrame(FirstFrame) == FirstFrame && FirstFrame < Hour + 1000)
		{
			++FirstFrame;
		}
		ASSERT_EQ(EngineFirstFrame(FirstFrame), Case.bTickBeforeItsFrame ? FirstFrame - 1 : FirstFrame);

		const FString Name = FString::Printf(TEXT("Take_%d"), Index++);
		ULevelSequence* Take = Keep(MakeTakeAtTicks(*Name, Case.DisplayRate, Case.TickResolution, FirstFrame, Frames));
		const FString Folder = OutputDir() / Name;
		UMoviePipelineQueue* Queue = Keep(MakeRenderQueue(Take, Folder, UNorvoMoviePipelineExecutorJob::StaticClass()));
		UNorvoMoviePipelineInProcessExecutor* Executor = MakeExecutor();
		Executor->Execute(Queue);
		ASSERT_TRUE(RenderToEnd(Executor)) << TCHAR_TO_UTF8(*Log.Dump());
		const TArray<FString> Files = WrittenFiles(Folder);
		ASSERT_EQ(Files.Num(), Frames) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(FPaths::GetCleanFilename(Files[0]), FString::Printf(TEXT("%s_CamA.%d.png"), *Name, FirstFrame));
		EXPECT_EQ(FPaths::GetCleanFilename(Files.Last()), FString::Printf(TEXT("%s_CamA.%d.png"), *Name, FirstFrame + Frames - 1));
		if (UWorld* World = Engine.GetGameWorld())
		{
			// The next render opens the map again from a world that is not it.
			World->DestroyWorld(true);
			GEngine->DestroyWorldContext(World);
		}
	}
}
