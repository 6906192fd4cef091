// The game thread's longest frame around a take's start, early in a day of takes and 300 takes later.
//
// One editor on the example project (an empty level, one AR camera that the Take Recorder records) records a day of
// one-second takes a second apart through the plugin's recorder, as a stage does. As each take before a measured start
// ends, another engine of the project saves a take into the day's folder (a copy of this engine's last saved take under
// a name of its own), so the measured starts also read takes this engine never made. A start's figure is the longest
// frame from the frame the start call runs in (an operator's or a remote controller's call runs within a frame) to two
// frames after the Take Recorder's first recorded frame; nine consecutive starts are measured from the day's second
// take and from its 301st, and their medians are printed with the ratio of the two (the goal is at most 1.5).
//
// Baselines of the same run: the editor's frame while a take records, and a forced rescan of the day's folder at the
// end of the day, which is what reading every saved take again at a start costs.
//
// The engine's periodic garbage collection is kept out of the run: it runs on its own clock, not at a take's start,
// and its cost grows with the day's takes held in memory, which would land in whichever frame it fell on.

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "IAssetRegistry.h"
#include "INorvoVirtualProductionEditor.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoBenchmarkSupport.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "Recorder/TakeRecorder.h"
#include "TestTempDirectory.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
	namespace fs = std::filesystem;
	using FClock = std::chrono::steady_clock;

	/** One-second takes at the example's 25 frames a second, a second apart. */
	constexpr int32 TakeFrames = 25;
	constexpr int32 FramesBetweenTakes = 25;
	constexpr int32 StartsMeasured = 9;
	constexpr int32 TakesLaterInTheDay = 300;
	/** Frames measured after the Take Recorder's first recorded frame. */
	constexpr int32 FramesAfterFirst = 2;

	double Microseconds(FClock::duration Duration)
	{
		return std::chrono::duration<double, std::micro>(Duration).count();
	}

	double Median(std::vector<double> Values)
	{
		return NorvoBenchmark::Percentile(std::move(Values), 0.5);
	}

	double TimeFrame(FScopedTestEngine& Engine)
	{
		const FClock::time_point Start = FClock::now();
		Engine.StepFrames(1);
		return Microseconds(FClock::now() - Start);
	}

	bool IsTakeRecording()
	{
		const UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder();
		return Recorder && Recorder->GetState() == ETakeRecorderState::Started;
	}

	/**
	 * Starts a take: the longest frame from the start's own to FramesAfterFirst after the first recorded one, or a
	 * negative time when the take did not start.
	 */
	double StartTake(FScopedTestEngine& Engine)
	{
		const FClock::time_point Start = FClock::now();
		if (!UNorvoFunctionLibrary::StartNorvoRecorder())
		{
			return -1.0;
		}
		Engine.StepFrames(1);
		double Longest = Microseconds(FClock::now() - Start);
		for (int32 Frame = 0; Frame < 10 && !IsTakeRecording(); ++Frame)
		{
			Longest = std::max(Longest, TimeFrame(Engine));
		}
		if (!IsTakeRecording())
		{
			return -1.0;
		}
		for (int32 Frame = 0; Frame < FramesAfterFirst; ++Frame)
		{
			Longest = std::max(Longest, TimeFrame(Engine));
		}
		return Longest;
	}

	/** Another engine of the project saves a take into the folder: a copy of Take's file, under a name of its own. */
	bool SaveOtherEnginesTake(const FString& Folder, const FString& Take, int32 Index)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *FPaths::Combine(Folder, Take + TEXT(".uasset"))))
		{
			return false;
		}
		const FString Other = FString::Printf(TEXT("Other%03d_%s"), Index, *Take);
		Text.ReplaceInline(*Take, *Other, ESearchCase::CaseSensitive);
		return FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Folder, Other + TEXT(".uasset")));
	}

	/** A day of takes, one after another; the frames of its takes while they record are kept as the baseline. */
	class FDayOfTakes
	{
	public:
		FDayOfTakes(FScopedTestEngine& InEngine, const FString& InFolder)
			: Engine(InEngine)
			, Folder(InFolder)
		{
		}

		/**
		 * Records a take: its start's longest frame, or a negative time when it was not started or saved. With
		 * bOtherEngineSaves another engine saves a take into the folder as this one stops its own (from the day's
		 * second take on).
		 */
		double Record(bool bOtherEngineSaves)
		{
			const double Longest = StartTake(Engine);
			if (Longest < 0.0)
			{
				return -1.0;
			}
			for (int32 Frame = FramesAfterFirst; Frame < TakeFrames; ++Frame)
			{
				RecordingFrames.push_back(TimeFrame(Engine));
			}
			// The day's first take has none of this engine's to copy for the other engine's.
			if (bOtherEngineSaves && !LastSaved.IsEmpty() && !SaveOtherEnginesTake(Folder, LastSaved, ++OthersSaved))
			{
				return -1.0;
			}
			UNorvoRecorder* Recorder = UNorvoRecorder::Get();
			const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
			if (!UNorvoFunctionLibrary::StopNorvoRecorder())
			{
				return -1.0;
			}
			LastSaved = SavedName;
			Engine.StepFrames(FramesBetweenTakes);
			return Longest;
		}

		std::vector<double> RecordingFrames;

	private:
		FScopedTestEngine& Engine;
		FString Folder;
		FString LastSaved;
		int32 OthersSaved = 0;
	};

	/** Records Count takes, another engine saving a take as each of them but the first ends; their starts' longest frames. */
	std::vector<double> MeasureStarts(FDayOfTakes& Day, int32 Count)
	{
		std::vector<double> Starts;
		for (int32 Take = 0; Take < Count; ++Take)
		{
			const double Longest = Day.Record(Take + 1 < Count);
			if (Longest < 0.0)
			{
				return std::vector<double>();
			}
			Starts.push_back(Longest);
		}
		return Starts;
	}

	int Run(FScopedTestEngine& Engine)
	{
		Engine.StepFrames(25);
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(TEXT("CameraAR"));
		AActor* Camera = GEditor->GetEditorWorldContext().World()->SpawnActor(ANorvoCameraAR::StaticClass(), nullptr, nullptr, Parameters);
		INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded();
		if (!Camera || !Editor)
		{
			std::fprintf(stderr, "The stage has no camera or no editor module.\n");
			return 1;
		}
		UNorvoMultiCameraManager::Get()->ReloadCameras();
		Editor->ResetTakeRecorder();
		Engine.StepFrames(25);
		const FString Folder = FPaths::Combine(Engine.GetProjectDir(), TEXT("Content/Takes"), UNorvoRecorder::SafeDate());
		FDayOfTakes Day(Engine, Folder);

		// The day's first take, then the starts of takes 2 to 6, with 1 to 5 of this engine's takes in the folder.
		std::vector<double> Early;
		if (Day.Record(true) >= 0.0)
		{
			Early = MeasureStarts(Day, StartsMeasured);
		}
		if (Early.empty())
		{
			std::fprintf(stderr, "The day's first takes were not recorded and saved.\n");
			return 1;
		}
		for (int32 Take = 1 + StartsMeasured; Take < TakesLaterInTheDay; ++Take)
		{
			if (Day.Record(Take + 1 == TakesLaterInTheDay) < 0.0)
			{
				std::fprintf(stderr, "Take %d of the day was not recorded and saved.\n", Take + 1);
				return 1;
			}
		}
		const std::vector<double> Late = MeasureStarts(Day, StartsMeasured);
		if (Late.empty())
		{
			std::fprintf(stderr, "The takes late in the day were not recorded and saved.\n");
			return 1;
		}

		const FClock::time_point RescanStart = FClock::now();
		IAssetRegistry::Get()->ScanPathsSynchronous({FPaths::Combine(TEXT("/Game/Takes"), UNorvoRecorder::SafeDate())}, true);
		const double Rescan = Microseconds(FClock::now() - RescanStart);

		const double EarlyMedian = Median(Early);
		const double LateMedian = Median(Late);
		std::printf("\nTake start, the game thread's longest frame from the start call to %d frames after the take's first recorded frame\n", FramesAfterFirst);
		std::printf("(one-second takes a second apart; median of %d starts, each after another engine saved a take as the take before ended):\n", StartsMeasured);
		std::printf("  baseline, the editor's frame while a take records:   median %9.1f us  p99 %9.1f us\n", Median(Day.RecordingFrames), NorvoBenchmark::Percentile(Day.RecordingFrames, 0.99));
		std::printf("  baseline, a forced rescan of the day's folder:              %9.1f us  (%d takes of this engine)\n", Rescan, TakesLaterInTheDay + StartsMeasured);
		std::printf("  from 1 take in the day's folder (takes 2 to %d):            %9.1f us\n", 1 + StartsMeasured, EarlyMedian);
		std::printf("  from %d takes in the day's folder (takes %d to %d):      %9.1f us\n", TakesLaterInTheDay, TakesLaterInTheDay + 1, TakesLaterInTheDay + StartsMeasured, LateMedian);
		std::printf("  ratio, %d takes to 1:                                        %9.2f  (goal at most 1.5)\n", TakesLaterInTheDay, EarlyMedian > 0.0 ? LateMedian / EarlyMedian : 0.0);
		return 0;
	}
}

int main(int argc, char** argv)
{
	FTestTempDirectory Source;
	const fs::path Project = fs::path(Source.Path()) / "Stage";
	NorvoBenchmark::WriteEmptyStageProject(Project);
	std::ofstream(Project / "Config" / "DefaultEngine.ini", std::ios::app) << "\n[/Script/Engine.GarbageCollectionSettings]\ngc.TimeBetweenPurgingPendingKillObjects=100000000\n";
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(Project.c_str());
	int Result = 0;
	{
		FScopedTestEngine Engine(Options);
		if (!Engine.IsRunning())
		{
			std::fprintf(stderr, "The engine did not start.\n");
			return 1;
		}
		Result = Run(Engine);
	}
	return Result;
}
