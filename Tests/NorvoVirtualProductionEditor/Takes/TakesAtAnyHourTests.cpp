#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "MovieSceneTimeHelpers.h"
#include "MoviePipelineQueue.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Recorder/TakeRecorder.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderNode/NorvoMoviePipelineExecutorJob.h"
#include "RenderNode/NorvoMoviePipelineInProcessExecutor.h"
#include "RenderNode/RenderNodeTestSupport.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "TakeMetaData.h"
#include "Takes/NorvoTakeFrames.h"
#include "TestTempDirectory.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

// A studio on time-of-day timecode records at any hour and at any rate its settings take: every take is saved at its
// timecode, with its camera keyed on every frame from there, a render node renders it from its timecode's frame, and a
// take that runs past midnight keeps every frame.

namespace
{
	std::string RateIni(const FFrameRate& Rate, const char* IoStandard)
	{
		return std::string(GNorvoQuietMultiEngine) + "FrameRate=(Numerator=" + std::to_string(Rate.Numerator) + ",Denominator=" + std::to_string(Rate.Denominator) + ")\nIoStandard="
			+ IoStandard + "\n";
	}

	/** The engine clock's time at which a timecode's frame starts. */
	double SecondsOf(const FTimecode& Timecode, const FFrameRate& Rate)
	{
		return Rate.AsSeconds(FFrameTime(Timecode.ToFrameNumber(Rate)));
	}

	FMovieSceneFloatChannel* LocationX(const ULevelSequence* Take)
	{
		UMovieScene* MovieScene = Take ? Take->GetMovieScene() : nullptr;
		if (!MovieScene || MovieScene->GetSpawnableCount() != 1)
		{
			return nullptr;
		}
		UMovieScene3DTransformTrack* Track = MovieScene->FindTrack<UMovieScene3DTransformTrack>(MovieScene->GetSpawnable(0).GetGuid());
		UMovieScene3DTransformSection* Section = Track && Track->GetAllSections().Num() == 1 ? Cast<UMovieScene3DTransformSection>(Track->GetAllSections()[0]) : nullptr;
		return Section ? Section->GetChannelProxy().GetChannel<FMovieSceneFloatChannel>(0) : nullptr;
	}

	/** The camera moves 10 units along X each frame of a take: its key of frame N holds 10 N. */
	constexpr float StepX = 10.f;

	/**
	 * Whether a take holds its camera on every one of Frames frames from FirstFrame, TicksPerFrame apart, and plays
	 * exactly those frames.
	 */
	::testing::AssertionResult HoldsEveryFrame(const ULevelSequence* Take, int32 FirstFrame, int32 TicksPerFrame, int32 Frames)
	{
		FMovieSceneFloatChannel* Channel = LocationX(Take);
		if (!Channel)
		{
			return ::testing::AssertionFailure() << "the take holds no camera";
		}
		const TRange<FFrameNumber> Playback = Take->GetMovieScene()->GetPlaybackRange();
		const int32 EndFrame = FirstFrame + Frames * TicksPerFrame;
		if (Playback != TRange<FFrameNumber>(FFrameNumber(FirstFrame), FFrameNumber(EndFrame)))
		{
			return ::testing::AssertionFailure() << "it plays from " << UE::MovieScene::DiscreteInclusiveLower(Playback).Value << " to " << UE::MovieScene::DiscreteExclusiveUpper(Playback).Value
				<< ", not from " << FirstFrame << " to " << EndFrame;
		}
		if (Channel->GetNumKeys() != Frames)
		{
			return ::testing::AssertionFailure() << "it holds " << Channel->GetNumKeys() << " keys of the camera, not " << Frames;
		}
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			const int32 Time = Channel->GetTimes()[Frame].Value;
			const float Value = Channel->GetValues()[Frame].Value;
			if (Time != FirstFrame + Frame * TicksPerFrame || Value != StepX * Frame)
			{
				return ::testing::AssertionFailure() << "frame " << Frame << " is keyed at " << Time << " with " << Value << ", not at " << FirstFrame + Frame * TicksPerFrame << " with " << StepX * Frame;
			}
		}
		return ::testing::AssertionSuccess();
	}

	/** An editor on the example project whose settings run the studio at a frame rate, with an AR camera to record. */
	class FStageAtRate
	{
	public:
		/** An interlaced format's rate is its frames' (1080i50 is 25 frames a second), which its timecode counts. */
		explicit FStageAtRate(const FFrameRate& InRate, const char* IoStandard = "Progressive")
			: Rate(InRate)
			, Project(RateIni(InRate, IoStandard))
			, Engine(Project.MakeOptions())
		{
		}

		::testing::AssertionResult Prepare()
		{
			if (!Engine.IsRunning())
			{
				return ::testing::AssertionFailure() << "the engine did not start";
			}
			Engine.StepFrames(1);
			if (FApp::GetTimecodeFrameRate() != Rate)
			{
				return ::testing::AssertionFailure() << "the timecode runs at " << TCHAR_TO_UTF8(*FApp::GetTimecodeFrameRate().ToPrettyText().ToString()) << ", not at the settings' rate";
			}
			Camera = Engine.GetEditorWorld()->SpawnActor<ANorvoCameraAR>(FVector::ZeroVector, FRotator::ZeroRotator);
			if (!Camera)
			{
				return ::testing::AssertionFailure() << "no camera";
			}
			Camera->SetActorLabel(TEXT("Cam A"));
			UNorvoMultiCameraManager::Get()->ReloadCameras();
			FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor").ResetTakeRecorder();
			return ::testing::AssertionSuccess();
		}

		/**
		 * Records a take of Frames frames through the plugin's recorder, whose first frame the engine clock reads as
		 * Start, and returns the take it saved (null when it saved none). The camera moves StepX each frame.
		 */
		ULevelSequence* RecordTakeFrom(const FTimecode& Start, int32 Frames)
		{
			// Started a second before, as an operator would; the first recorded frame is then set to be Start's.
			FApp::SetCurrentTime(SecondsOf(Start, Rate) - 1.0);
			Camera->SetActorLocation(FVector::ZeroVector);
			UNorvoRecorder* Recorder = UNorvoRecorder::Get();
			if (!UNorvoFunctionLibrary::StartNorvoRecorder()
				|| !Engine.StepFramesUntil([]() { UTakeRecorder* Active = UTakeRecorder::GetActiveRecorder(); return Active && Active->GetState() == ETakeRecorderState::TickingAfterPre; }, 10))
			{
				return nullptr;
			}
			FApp::SetCurrentTime(SecondsOf(Start, Rate) - FApp::GetDeltaTime());
			Engine.StepFrames(1);
			for (int32 Frame = 1; Frame < Frames; ++Frame)
			{
				Camera->SetActorLocation(FVector(StepX * Frame, 0.f, 0.f));
				Engine.StepFrames(1);
			}
			const FString Name = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
			if (!UNorvoFunctionLibrary::StopNorvoRecorder())
			{
				return nullptr;
			}
			Engine.StepFrames(1);
			LastTakePath = FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *UNorvoRecorder::SafeDate(), *Name, *Name);
			return FindObject<ULevelSequence>(nullptr, *LastTakePath);
		}

		FFrameRate Rate;
		FNorvoTestProject Project;
		FScopedTestEngine Engine;
		FLogCapture Log;
		ANorvoCameraAR* Camera = nullptr;
		/** The object path of the last take saved. */
		FString LastTakePath;
	};

	/**
	 * The frames a render node renders of the saved take at TakePath when it is handed the take's first two frames
	 * (-NorvoStartFrame=0 -NorvoEndFrame=2), by the numbers of the files it writes.
	 */
	std::vector<int32> RenderedFramesOf(FScopedTestEngine& Engine, const FString& TakePath)
	{
		std::vector<int32> Frames;
		ULevelSequence* Take = LoadObject<ULevelSequence>(nullptr, *TakePath);
		if (!Take)
		{
			ADD_FAILURE() << "the take " << TCHAR_TO_UTF8(*TakePath) << " does not load";
			return Frames;
		}
		FTestTempDirectory Output;
		FScopedRenderCommandLine Options(TEXT("-NorvoStartFrame=0 -NorvoEndFrame=2"));
		UMoviePipelineQueue* Queue = MakeRenderQueue(Take, UTF8_TO_TCHAR(Output.Path().c_str()), UNorvoMoviePipelineExecutorJob::StaticClass());
		Queue->GetJobs()[0]->Map = FSoftObjectPath(TEXT("/Game/Maps/Stage.Stage"));
		UNorvoMoviePipelineInProcessExecutor* Executor = NewObject<UNorvoMoviePipelineInProcessExecutor>(GetTransientPackage());
		Executor->AddToRoot();
		Executor->Execute(Queue);
		EXPECT_TRUE(Engine.StepFramesUntil([Executor]() { return !Executor->IsRendering(); }, 100000));
		Executor->RemoveFromRoot();
		Queue->RemoveFromRoot();
		if (UWorld* World = Engine.GetGameWorld())
		{
			// The next take is recorded in the editor's world again.
			World->DestroyWorld(true);
			GEngine->DestroyWorldContext(World);
		}
		TArray<FString> Files;
		IFileManager::Get().FindFilesRecursive(Files, UTF8_TO_TCHAR(Output.Path().c_str()), TEXT("*.png"), true, false);
		for (const FString& File : Files)
		{
			// "<take>_CamA.<frame>.png"
			Frames.push_back(FCString::Atoi(*FPaths::GetExtension(FPaths::GetBaseFilename(File))));
		}
		std::sort(Frames.begin(), Frames.end());
		return Frames;
	}

	struct FRateCase
	{
		const char* Name;
		/** The settings' frame rate and scan. */
		FFrameRate Rate;
		const char* IoStandard;
		FFrameRate TickResolution;
		int32 TicksPerFrame;
		/** The first frame of a take at each hour of Hours. */
		int32 FirstFrames[3];
	};

	/** 09:00, 12:00 and 23:30: a studio's day, up to where a thousand ticks a frame of 25 frames a second end. */
	const int32 Hours[3][2] = {{9, 0}, {12, 0}, {23, 30}};

	void PrintTo(const FRateCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class TakesAtAnyHour : public ::testing::TestWithParam<FRateCase>
	{
	};
}

TEST_P(TakesAtAnyHour, EveryTakeIsSavedAtItsTimecodeWithItsCameraOnEveryFrameAndRendersFromItsTimecodesFrame)
{
	const FRateCase& Case = GetParam();
	FStageAtRate Stage(Case.Rate, Case.IoStandard);
	ASSERT_TRUE(Stage.Prepare());
	EXPECT_EQ(StaticEnum<EMediaIOStandardType>()->GetNameStringByValue((int64)GetDefault<UNorvoVirtualProductionSettings>()->IoStandard), Case.IoStandard);
	const int32 Frames = 5;
	FString TakePaths[3];
	for (int32 Hour = 0; Hour < 3; ++Hour)
	{
		const FTimecode Start(Hours[Hour][0], Hours[Hour][1], 0, 0, FTimecode::UseDropFormatTimecode(Case.Rate));
		SCOPED_TRACE(TCHAR_TO_UTF8(*Start.ToString()));
		const ULevelSequence* Take = Stage.RecordTakeFrom(Start, Frames);
		ASSERT_NE(Take, nullptr) << TCHAR_TO_UTF8(*Stage.Log.Dump());
		EXPECT_EQ(Take->GetMovieScene()->GetTickResolution(), Case.TickResolution);
		EXPECT_EQ(Take->FindMetaData<UTakeMetaData>()->GetTimecodeIn(), Start);
		EXPECT_TRUE(HoldsEveryFrame(Take, Case.FirstFrames[Hour], Case.TicksPerFrame, Frames));
		TakePaths[Hour] = Stage.LastTakePath;
	}
	EXPECT_EQ(Stage.Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogTakeRecorder")), 0) << TCHAR_TO_UTF8(*Stage.Log.Dump());

	// A render node handed a take's first two frames renders the frames of its timecode, as the plate was recorded.
	for (int32 Hour = 0; Hour < 3; ++Hour)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*TakePaths[Hour]));
		const FTimecode Start(Hours[Hour][0], Hours[Hour][1], 0, 0, FTimecode::UseDropFormatTimecode(Case.Rate));
		const int32 TimecodeFrame = Start.ToFrameNumber(Case.Rate).Value;
		EXPECT_EQ(RenderedFramesOf(Stage.Engine, TakePaths[Hour]), std::vector<int32>({TimecodeFrame, TimecodeFrame + 1})) << TCHAR_TO_UTF8(*Stage.Log.Dump());
	}
}

// Drop-frame timecode (29.97 and 59.94) is a few frames short of the clock: 09:00:00;00 is 32400.0324 s. The NTSC
// rates tick 24000000/1001 times a second, a whole number of ticks a frame.
INSTANTIATE_TEST_SUITE_P(Rates, TakesAtAnyHour,
	::testing::Values(
		FRateCase {"At25", FFrameRate(25000, 1000), "Progressive", FFrameRate(24000, 1), 960, {777600000, 1036800000, 2030400000}},
		FRateCase {"At2997", FFrameRate(30000, 1001), "Progressive", FFrameRate(24000000, 1001), 800, {776822400, 1035763200, 2028369600}},
		FRateCase {"At1080i5994", FFrameRate(30000, 1001), "Interlaced", FFrameRate(24000000, 1001), 800, {776822400, 1035763200, 2028369600}},
		FRateCase {"At50", FFrameRate(50, 1), "Progressive", FFrameRate(24000, 1), 480, {777600000, 1036800000, 2030400000}},
		FRateCase {"At5994", FFrameRate(60000, 1001), "Progressive", FFrameRate(24000000, 1001), 400, {776822400, 1035763200, 2028369600}}),
	[](const ::testing::TestParamInfo<FRateCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	/** An NTSC rate and the ticks a frame its takes count. */
	struct FNtscCase
	{
		const char* Name;
		FFrameRate Rate;
		int32 TicksPerFrame;
	};

	void PrintTo(const FNtscCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class NtscTakesOverTheDay : public ::testing::TestWithParam<FNtscCase>
	{
	};
}

TEST_P(NtscTakesOverTheDay, StartAndEndOnWholeFramesAndCountFromTheirTimecodesFrame)
{
	// Takes at frames spread over the day, each at another place in its second: a tick resolution that is not a whole
	// number of ticks a frame starts about half of them a fraction of a tick before their frame.
	const FNtscCase& Case = GetParam();
	FStageAtRate Stage(Case.Rate);
	ASSERT_TRUE(Stage.Prepare());
	const bool bDropFrame = FTimecode::UseDropFormatTimecode(Case.Rate);
	const int32 FramesADay = FTimecode(24, 0, 0, 0, bDropFrame).ToFrameNumber(Case.Rate).Value;
	const int32 Starts = 16;
	const int32 Frames = 2;
	for (int32 Index = 0; Index < Starts; ++Index)
	{
		const int32 TimecodeFrame = (int32)((int64)FramesADay * Index / Starts) + 997 * Index + 1;
		const FTimecode Start = FTimecode::FromFrameNumber(FFrameNumber(TimecodeFrame), Case.Rate, bDropFrame);
		SCOPED_TRACE(TCHAR_TO_UTF8(*Start.ToString()));
		ULevelSequence* Take = Stage.RecordTakeFrom(Start, Frames);
		ASSERT_NE(Take, nullptr) << TCHAR_TO_UTF8(*Stage.Log.Dump());
		ASSERT_EQ(Take->FindMetaData<UTakeMetaData>()->GetTimecodeIn(), Start);
		// Its first and end tick are whole frames of its display rate, from its timecode's frame on.
		EXPECT_TRUE(HoldsEveryFrame(Take, TimecodeFrame * Case.TicksPerFrame, Case.TicksPerFrame, Frames));
		// What the render node and the render job count from: the timecode's frame, and the take's frames.
		int32 FirstFrame = -1;
		EXPECT_TRUE(NorvoTakeFrames::FirstPlaybackFrame(*Take->GetMovieScene(), FirstFrame));
		EXPECT_EQ(FirstFrame, TimecodeFrame);
		EXPECT_EQ(UNorvoRenderManager::GetJobFrameCount(Take), Frames);
	}
	EXPECT_EQ(Stage.Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogTakeRecorder")), 0) << TCHAR_TO_UTF8(*Stage.Log.Dump());
}

INSTANTIATE_TEST_SUITE_P(Rates, NtscTakesOverTheDay,
	::testing::Values(
		FNtscCase {"At23976", FFrameRate(24000, 1001), 1000},
		FNtscCase {"At2997", FFrameRate(30000, 1001), 800},
		FNtscCase {"At4795", FFrameRate(48000, 1001), 500},
		FNtscCase {"At5994", FFrameRate(60000, 1001), 400}),
	[](const ::testing::TestParamInfo<FNtscCase>& Info) { return std::string(Info.param.Name); });

TEST(TakesAtMidnight, ATakeThatRunsPastMidnightKeepsEveryFrameAndIsSavedWhole)
{
	// At 50 frames a second, from three frames before midnight: the timecode starts the day again, the frames count on.
	FStageAtRate Stage(FFrameRate(50, 1));
	ASSERT_TRUE(Stage.Prepare());
	const int32 Frames = 6;
	const int32 FirstFrame = 2073598560;
	ULevelSequence* Take = Stage.RecordTakeFrom(FTimecode(23, 59, 59, 47, false), Frames);
	ASSERT_NE(Take, nullptr) << TCHAR_TO_UTF8(*Stage.Log.Dump());
	EXPECT_EQ(Take->FindMetaData<UTakeMetaData>()->GetTimecodeIn(), FTimecode(23, 59, 59, 47, false));
	EXPECT_EQ(Take->FindMetaData<UTakeMetaData>()->GetTimecodeOut(), FTimecode(0, 0, 0, 2, false));
	EXPECT_TRUE(HoldsEveryFrame(Take, FirstFrame, 480, Frames));

	// The file holds them all: an editor started on the saved project loads the take with every frame.
	const FString TakePath = Stage.LastTakePath;
	FEngineTestOptions Options = Stage.Project.MakeOptions();
	Options.SourceProjectDir = Stage.Engine.GetProjectDir();
	Stage.Engine.Shutdown();
	FScopedTestEngine Restarted(Options);
	ASSERT_TRUE(Restarted.IsRunning());
	const ULevelSequence* Loaded = LoadObject<ULevelSequence>(nullptr, *TakePath);
	ASSERT_NE(Loaded, nullptr) << TCHAR_TO_UTF8(*TakePath);
	EXPECT_EQ(Loaded->GetMovieScene()->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_TRUE(HoldsEveryFrame(Loaded, FirstFrame, 480, Frames));
	Restarted.Shutdown();
}

namespace
{
	/** A take from a few frames before midnight at a rate, and the timecode of its last frame. */
	struct FMidnightCase
	{
		const char* Name;
		FFrameRate Rate;
		int32 TicksPerFrame;
		FTimecode Start;
		int32 Frames;
		FTimecode LastFrame;
	};

	void PrintTo(const FMidnightCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class TakesAcrossMidnight : public ::testing::TestWithParam<FMidnightCase>
	{
	};
}

TEST_P(TakesAcrossMidnight, EndOnTheTimecodeOfTheirLastFrame)
{
	// The take's frames count on from its timecode's frame; the engine's timecode starts the day again. At the
	// drop-frame rates a day of timecode ends a few frames before the clock's midnight, and the take runs past both.
	const FMidnightCase& Case = GetParam();
	FStageAtRate Stage(Case.Rate);
	ASSERT_TRUE(Stage.Prepare());
	ULevelSequence* Take = Stage.RecordTakeFrom(Case.Start, Case.Frames);
	ASSERT_NE(Take, nullptr) << TCHAR_TO_UTF8(*Stage.Log.Dump());
	ASSERT_GT(FApp::GetCurrentTime(), 86400.0) << "the take ran past the clock's midnight";
	const UTakeMetaData* MetaData = Take->FindMetaData<UTakeMetaData>();
	EXPECT_EQ(MetaData->GetTimecodeIn(), Case.Start);
	EXPECT_EQ(MetaData->GetTimecodeOut(), Case.LastFrame) << TCHAR_TO_UTF8(*MetaData->GetTimecodeOut().ToString());
	EXPECT_TRUE(HoldsEveryFrame(Take, Case.Start.ToFrameNumber(Case.Rate).Value * Case.TicksPerFrame, Case.TicksPerFrame, Case.Frames));
	EXPECT_EQ(Stage.Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogTakeRecorder")), 0) << TCHAR_TO_UTF8(*Stage.Log.Dump());
}

// 72 frames from two frames before midnight (four at 59.94).
INSTANTIATE_TEST_SUITE_P(Rates, TakesAcrossMidnight,
	::testing::Values(
		FMidnightCase {"At25", FFrameRate(25, 1), 960, FTimecode(23, 59, 59, 23, false), 72, FTimecode(0, 0, 2, 19, false)},
		FMidnightCase {"At2997", FFrameRate(30000, 1001), 800, FTimecode(23, 59, 59, 28, true), 72, FTimecode(0, 0, 2, 9, true)},
		FMidnightCase {"At5994", FFrameRate(60000, 1001), 400, FTimecode(23, 59, 59, 56, true), 72, FTimecode(0, 0, 1, 7, true)},
		FMidnightCase {"At30", FFrameRate(30, 1), 800, FTimecode(23, 59, 59, 28, false), 72, FTimecode(0, 0, 2, 9, false)}),
	[](const ::testing::TestParamInfo<FMidnightCase>& Info) { return std::string(Info.param.Name); });
