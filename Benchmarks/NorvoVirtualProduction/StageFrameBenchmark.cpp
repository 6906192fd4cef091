// The plugin's game-thread time per frame on a full stage, as a fraction of the 60 fps frame budget.
//
// One engine runs a play-in-editor session twice: first on an empty level (the baseline: the engine's own frame with
// the plugin's singletons ticking over nothing), then on a full stage: the stage actor with its camera, seven more
// cameras of mixed classes, sixteen media receivers, eight garbage mattes and the slate, with a camera switch every
// 25 frames. The difference of the two frame times is what the stage costs; it also holds the engine's own ticking of
// those actors, so it overstates the plugin's share.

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
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
	namespace fs = std::filesystem;

	constexpr double FrameBudgetMicroseconds = 1000000.0 / 60.0;
	constexpr int32 SwitchEveryFrames = 25;
	constexpr int32 WarmUpFrames = 60;

	struct FFrameTimes
	{
		double Baseline = 0.0;
		double FullStage = 0.0;
	};

	FScopedTestEngine* GEngineUnderTest = nullptr;
	FFrameTimes GFrameTimes;

	void PlaceFullStage(UWorld* World)
	{
		World->SpawnActor<ANorvoStage>(FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f));
		UClass* const OtherCameras[] = {ANorvoCameraVFX::StaticClass(), ANorvoCameraAR::StaticClass(), ANorvoCameraPostKeyer::StaticClass(), ANorvoCameraRecord::StaticClass(),
			ANorvoCameraProgram::StaticClass(), ANorvoCameraPreview::StaticClass(), ANorvoCameraPreKeyerFill::StaticClass()};
		for (int32 Index = 0; Index < UE_ARRAY_COUNT(OtherCameras); ++Index)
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

	/** Runs frames of the play session as the benchmark asks; the mean frame time in microseconds. */
	double RunFrames(benchmark::State& State, bool bSwitchCameras)
	{
		FScopedTestEngine& Engine = *GEngineUnderTest;
		UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
		const int32 CameraCount = Manager->GetCameras().Num();
		int64 Frames = 0;
		double TotalMicroseconds = 0.0;
		for (auto _ : State)
		{
			if (bSwitchCameras && CameraCount > 0 && Frames % SwitchEveryFrames == 0)
			{
				Manager->SetActiveCameraIndex((int32)((Frames / SwitchEveryFrames) % CameraCount), true);
			}
			const auto Start = std::chrono::steady_clock::now();
			Engine.StepFrames(1);
			TotalMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count();
			++Frames;
		}
		const double Mean = Frames > 0 ? TotalMicroseconds / Frames : 0.0;
		State.counters["frame_us"] = Mean;
		return Mean;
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
		// The library calls a benchmark more than once (a first short run sizes the real one): the stage is placed once.
		static bool bStagePlaced = false;
		if (!bStagePlaced)
		{
			PlaceFullStage(Engine.GetEditorWorld());
			bStagePlaced = true;
		}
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
		benchmark::RunSpecifiedBenchmarks();
		GEngineUnderTest = nullptr;
	}
	benchmark::Shutdown();

	if (GFrameTimes.Baseline <= 0.0 || GFrameTimes.FullStage <= 0.0)
	{
		std::fprintf(stderr, "A benchmark did not run.\n");
		return 1;
	}
	const double StageCost = GFrameTimes.FullStage - GFrameTimes.Baseline;
	std::printf("\nGame-thread time per frame, 60 fps budget %.1f us:\n", FrameBudgetMicroseconds);
	std::printf("  baseline, empty level:      %9.2f us  (%6.3f%% of the budget)\n", GFrameTimes.Baseline, 100.0 * GFrameTimes.Baseline / FrameBudgetMicroseconds);
	std::printf("  full stage:                 %9.2f us  (%6.3f%% of the budget)\n", GFrameTimes.FullStage, 100.0 * GFrameTimes.FullStage / FrameBudgetMicroseconds);
	std::printf("  the stage's cost (plugin):  %9.2f us  (%6.3f%% of the budget; goal at most 1%%)\n", StageCost, 100.0 * StageCost / FrameBudgetMicroseconds);
	return Result;
}
