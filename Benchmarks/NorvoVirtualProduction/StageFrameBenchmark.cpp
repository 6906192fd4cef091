// The plugin's game-thread time per frame on a full stage, as a fraction of the 60 fps frame budget.
//
// One engine runs a play-in-editor session on an empty level (the plugin's singletons ticking over nothing) and then
// on a full stage: the stage actor with its camera, seven more cameras of mixed classes, sixteen media receivers, eight
// garbage mattes and the slate, with a camera switch every 25 frames. On the full stage a camera is active, so the
// editor also runs the video path: the simulated capture card plays its inputs into media textures and the Fill and
// Key viewports are captured to its outputs. That work is the stand-in's simulation of a card and a GPU, not the
// plugin's, so the difference of the two frame times overstates the plugin's share.
//
// The plugin's own time is therefore measured by sampling: the game thread's processor time is sampled over frames of
// the same sessions, and a sample counts for the plugin when a function of the plugin's modules is on its call stack
// (so the engine calls the plugin makes count for it, and the engine's own frame loop, media and captures do not). The plugin's time per frame is its share of the samples times the game thread's processor time per frame.

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraProgram.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "EngineTestHelpers.h"
#include "NorvoBenchmarkSupport.h"
#include "NorvoPluginSampler.h"
#include "Mattes/NorvoGarbageMatte.h"
#include "Mattes/NorvoGarbageMatteSS.h"
#include "Media/NorvoMediaBox.h"
#include "Media/NorvoMediaPlane.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoSlate.h"
#include "Stage/NorvoStage.h"
#include "TestTempDirectory.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
	namespace fs = std::filesystem;

	constexpr double FrameBudgetMicroseconds = 1000000.0 / 60.0;
	constexpr int32 SwitchEveryFrames = 25;
	constexpr int32 WarmUpFrames = 60;

	// The kernel fires a processor-time timer at its scheduler tick at the soonest (every 4 ms of processor time at
	// 250 Hz), so a sampling run goes on until it has enough samples for a share to about a percent, or until its time
	// is up (an empty level's frame takes microseconds).
	constexpr long SampleIntervalMicroseconds = 100;
	constexpr int64 WantedSamples = 1000;
	constexpr double SamplingSeconds = 20.0;

	/** A run's mean time per frame: wall-clock, and the game thread's processor time. */
	struct FFrameTime
	{
		double Wall = 0.0;
		double Cpu = 0.0;
	};

	struct FFrameTimes
	{
		FFrameTime Baseline;
		FFrameTime FullStage;
	};

	FScopedTestEngine* GEngineUnderTest = nullptr;
	FFrameTimes GFrameTimes;

	double ThreadCpuMicroseconds()
	{
		timespec Time {};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time);
		return (double)Time.tv_sec * 1e6 + (double)Time.tv_nsec * 1e-3;
	}

	void PlaceFullStage(UWorld* World)
	{
		World->SpawnActor<ANorvoStage>(FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f));
		UClass* const OtherCameras[] = {ANorvoCameraVFX::StaticClass(), ANorvoCameraAR::StaticClass(), ANorvoCameraPostKeyer::StaticClass(), ANorvoCameraRecord::StaticClass(),
			ANorvoCameraProgram::StaticClass(), ANorvoCameraPreview::StaticClass(), ANorvoCameraPreKeyerFill::StaticClass()};
		for (int32 Index = 0; Index < (int32)UE_ARRAY_COUNT(OtherCameras); ++Index)
		{
			const FVector Location(200.f * (Index + 1), 0.f, 150.f);
			const FRotator Rotation(0.f, 0.f, 0.f);
			World->SpawnActor(OtherCameras[Index], &Location, &Rotation);
		}
		for (int32 Index = 0; Index < 16; ++Index)
		{
			const FVector Location(500.f, 100.f * Index, 0.f);
			if (Index % 2 == 0)
			{
				World->SpawnActor<ANorvoMediaPlane>(Location, FRotator(0.f, 0.f, 0.f));
			}
			else
			{
				World->SpawnActor<ANorvoMediaBox>(Location, FRotator(0.f, 0.f, 0.f));
			}
		}
		for (int32 Index = 0; Index < 8; ++Index)
		{
			const FVector Location(-500.f, 100.f * Index, 0.f);
			if (Index % 2 == 0)
			{
				World->SpawnActor<ANorvoGarbageMatte>(Location, FRotator(0.f, 0.f, 0.f));
			}
			else
			{
				World->SpawnActor<ANorvoGarbageMatteSS>(Location, FRotator(0.f, 0.f, 0.f));
			}
		}
		World->SpawnActor<ANorvoSlate>(FVector(300.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f));
	}

	/** The library calls a benchmark more than once (a first short run sizes the real one): the stage is placed once. */
	void PlaceFullStageOnce(FScopedTestEngine& Engine)
	{
		static bool bStagePlaced = false;
		if (!bStagePlaced)
		{
			PlaceFullStage(Engine.GetEditorWorld());
			bStagePlaced = true;
		}
	}

	/** Steps one frame of the play session, switching cameras every SwitchEveryFrames frames when asked. */
	void StepStageFrame(FScopedTestEngine& Engine, int64 Frame, bool bSwitchCameras)
	{
		UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
		const int32 CameraCount = Manager->GetCameras().Num();
		if (bSwitchCameras && CameraCount > 0 && Frame % SwitchEveryFrames == 0)
		{
			Manager->SetActiveCameraIndex((int32)((Frame / SwitchEveryFrames) % CameraCount), true);
		}
		Engine.StepFrames(1);
	}

	/** Runs frames of the play session as the benchmark asks; the mean times per frame in microseconds. */
	FFrameTime RunFrames(benchmark::State& State, bool bSwitchCameras)
	{
		FScopedTestEngine& Engine = *GEngineUnderTest;
		int64 Frames = 0;
		double WallMicroseconds = 0.0;
		double CpuMicroseconds = 0.0;
		for (auto _ : State)
		{
			const auto Start = std::chrono::steady_clock::now();
			const double CpuStart = ThreadCpuMicroseconds();
			StepStageFrame(Engine, Frames, bSwitchCameras);
			CpuMicroseconds += ThreadCpuMicroseconds() - CpuStart;
			WallMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
			++Frames;
		}
		FFrameTime Mean;
		if (Frames > 0)
		{
			Mean.Wall = WallMicroseconds / Frames;
			Mean.Cpu = CpuMicroseconds / Frames;
		}
		State.counters["frame_us"] = Mean.Wall;
		State.counters["frame_cpu_us"] = Mean.Cpu;
		return Mean;
	}

	/** The plugin's share of the game thread's processor time over frames of a play session. */
	struct FPluginShare
	{
		double Share = 0.0;
		int64 Samples = 0;
		bool bSampled = false;
	};

	FPluginShare SamplePluginShare(bool bSwitchCameras)
	{
		FScopedTestEngine& Engine = *GEngineUnderTest;
		FPluginShare Result;
		if (!Engine.StartPlayInEditor())
		{
			return Result;
		}
		Engine.StepFrames(WarmUpFrames);
		NorvoBenchmark::FPluginSampler Sampler;
		if (Sampler.ModuleCount() > 0 && Sampler.Start(SampleIntervalMicroseconds))
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(SamplingSeconds);
			for (int64 Frame = 0; Sampler.GetSamples() < WantedSamples && std::chrono::steady_clock::now() < Deadline; ++Frame)
			{
				StepStageFrame(Engine, Frame, bSwitchCameras);
			}
			Sampler.Stop();
			Result.Share = Sampler.PluginShare();
			Result.Samples = Sampler.GetSamples();
			Result.bSampled = Result.Samples > 0;
		}
		Engine.StopPlayInEditor();
		return Result;
	}

	void BM_EmptyLevelFrame(benchmark::State& State)
	{
		FScopedTestEngine& Engine = *GEngineUnderTest;
		if (!Engine.StartPlayInEditor())
		{
			State.SkipWithError("the play session did not start");
			return;
		}
		Engine.StepFrames(WarmUpFrames);
		GFrameTimes.Baseline = RunFrames(State, false);
		Engine.StopPlayInEditor();
	}

	void BM_FullStageFrame(benchmark::State& State)
	{
		FScopedTestEngine& Engine = *GEngineUnderTest;
		PlaceFullStageOnce(Engine);
		if (!Engine.StartPlayInEditor())
		{
			State.SkipWithError("the play session did not start");
			return;
		}
		Engine.StepFrames(WarmUpFrames);
		GFrameTimes.FullStage = RunFrames(State, true);
		State.counters["cameras"] = UNorvoMultiCameraManager::Get()->GetCameras().Num();
		Engine.StopPlayInEditor();
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	FTestTempDirectory Source;
	NorvoBenchmark::WriteEmptyStageProject(fs::path(Source.Path()) / "Stage");
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR((Source / "Stage").c_str());
	int Result = 0;
	FPluginShare EmptyShare;
	FPluginShare StageShare;
	{
		FScopedTestEngine Engine(Options);
		if (!Engine.IsRunning())
		{
			std::fprintf(stderr, "The engine did not start.\n");
			return 1;
		}
		GetMutableDefault<UNorvoVirtualProductionSettings>()->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
		GEngineUnderTest = &Engine;
		// The baseline runs first, in the same process and session as the figure it is set against.
		benchmark::RegisterBenchmark("Frame/EmptyLevel (baseline)", &BM_EmptyLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
		benchmark::RegisterBenchmark("Frame/FullStage", &BM_FullStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
		EmptyShare = SamplePluginShare(false);
		benchmark::RunSpecifiedBenchmarks();
		PlaceFullStageOnce(Engine);
		StageShare = SamplePluginShare(true);
		GEngineUnderTest = nullptr;
	}
	benchmark::Shutdown();

	if (GFrameTimes.Baseline.Wall <= 0.0 || GFrameTimes.FullStage.Wall <= 0.0 || !EmptyShare.bSampled || !StageShare.bSampled)
	{
		std::fprintf(stderr, "A benchmark or a sampling run did not run.\n");
		return 1;
	}
	const auto Percent = [](double Microseconds) { return 100.0 * Microseconds / FrameBudgetMicroseconds; };
	const double StageCost = GFrameTimes.FullStage.Wall - GFrameTimes.Baseline.Wall;
	std::printf("\nGame-thread time per frame (wall clock), 60 fps budget %.1f us:\n", FrameBudgetMicroseconds);
	std::printf("  baseline, empty level:          %9.2f us  (%6.3f%% of the budget)\n", GFrameTimes.Baseline.Wall, Percent(GFrameTimes.Baseline.Wall));
	std::printf("  full stage:                     %9.2f us  (%6.3f%% of the budget)\n", GFrameTimes.FullStage.Wall, Percent(GFrameTimes.FullStage.Wall));
	std::printf("  difference (the stage's actors and the stand-in's simulated video path with them): %.2f us (%.3f%%)\n", StageCost, Percent(StageCost));
	std::printf("The plugin's game-thread time per frame: its share of %lld + %lld samples of the game thread's processor time (a sample is the\n"
		"plugin's when a function of its modules is on the call stack) times that processor time per frame:\n", (long long)EmptyShare.Samples, (long long)StageShare.Samples);
	const double EmptyPlugin = EmptyShare.Share * GFrameTimes.Baseline.Cpu;
	const double StagePlugin = StageShare.Share * GFrameTimes.FullStage.Cpu;
	std::printf("  empty level:  %5.1f%% of %9.2f us = %8.2f us  (%6.3f%% of the budget)\n", 100.0 * EmptyShare.Share, GFrameTimes.Baseline.Cpu, EmptyPlugin, Percent(EmptyPlugin));
	std::printf("  full stage:   %5.1f%% of %9.2f us = %8.2f us  (%6.3f%% of the budget; goal at most 1%%)\n", 100.0 * StageShare.Share, GFrameTimes.FullStage.Cpu, StagePlugin,
		Percent(StagePlugin));
	return Result;
}
