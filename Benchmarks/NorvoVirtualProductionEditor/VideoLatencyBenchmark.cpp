// The video path's latency: from a frame's arrival on the simulated capture card to the composited frame of the Fill
// output reaching the card, each figure beside baselines measured in the same run.
//
// One editor runs on the example project with the default simulated card, the Fill output viewport of the example's
// layout open and an AR camera active, locked to the card's genlock. Each engine frame starts when the genlock wait
// returns at the card's next frame boundary, which is when the card's new input frame arrives; the frame then plays it
// into the camera's media texture and ends with the capture of the Fill viewport sent to the card's output. The wall
// time from the frame's start to the output frame received is the latency; the engine frames it took say whether the
// output of the same frame already holds the input.
//
// Baselines: the same editor's frame before the camera is announced (no video runs), and a bare copy of one output
// frame's texels: the least a real card's transfer of each 1080p frame costs, which the simulated card, reading the
// captured frame in place, does not pay.

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "NorvoBenchmarkSupport.h"
#include "Media/NorvoMediaIOBundle.h"
#include "Media/NorvoMediaOutput.h"
#include "MediaTexture.h"
#include "Media/NorvoMediaEditorSubsystem.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "StandInCaptureCards.h"
#include "TestTempDirectory.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
	namespace fs = std::filesystem;
	using FClock = std::chrono::steady_clock;

	constexpr int32 WarmUpFrames = 25;
	constexpr int32 MeasuredFrames = 500;
	/** How many engine frames an input frame may take to reach the output before the run counts it as lost. */
	constexpr int32 MaxFramesToOutput = 5;

	double Microseconds(FClock::duration Duration)
	{
		return std::chrono::duration<double, std::micro>(Duration).count();
	}

	using NorvoBenchmark::Percentile;

	double Mean(const std::vector<double>& Values)
	{
		double Sum = 0.0;
		for (double Value : Values)
		{
			Sum += Value;
		}
		return Values.empty() ? 0.0 : Sum / (double)Values.size();
	}

	std::vector<double> TimeFrames(FScopedTestEngine& Engine, int32 Frames)
	{
		std::vector<double> Times;
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			const FClock::time_point Start = FClock::now();
			Engine.StepFrames(1);
			Times.push_back(Microseconds(FClock::now() - Start));
		}
		return Times;
	}

	volatile float GCopySink = 0.f;

	/** A bare copy of one 1080p frame of linear texels, as often as the video path ran. */
	std::vector<double> TimeFrameCopies(int32 Copies)
	{
		const size_t Texels = (size_t)1920 * 1080;
		std::vector<FLinearColor> Source(Texels, FLinearColor(0.25f, 0.5f, 0.75f, 1.f));
		std::vector<FLinearColor> Destination(Texels);
		std::vector<double> Times;
		for (int32 Copy = 0; Copy < Copies; ++Copy)
		{
			Source[(size_t)Copy % Texels].R += 1.f;
			const FClock::time_point Start = FClock::now();
			std::memcpy(Destination.data(), Source.data(), Texels * sizeof(FLinearColor));
			Times.push_back(Microseconds(FClock::now() - Start));
		}
		// Read back, so the copies cannot be left out.
		GCopySink = Destination[(size_t)(Copies - 1) % Texels].R;
		return Times;
	}

	struct FVideoLatency
	{
		std::vector<double> Microseconds;
		std::vector<int32> Frames;
		int32 Lost = 0;
	};

	/**
	 * For each input frame the card delivers: the wall time from the start of the engine frame it arrived in to the
	 * end of the frame whose output carries it, and how many engine frames that took.
	 */
	FVideoLatency TimeVideoPath(FScopedTestEngine& Engine, UMediaTexture& Texture, const FMediaIOConnection& Output)
	{
		FVideoLatency Latency;
		const FStandInCaptureCards& Cards = FStandInCaptureCards::Get();
		for (int32 Frame = 0; Frame < MeasuredFrames; ++Frame)
		{
			const int64 ShownBefore = Texture.GetStandInFramesShown();
			const int64 ReceivedBefore = Cards.GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Output.Device.DeviceIdentifier, Output.PortIdentifier).FramesReceived;
			const FClock::time_point Arrival = FClock::now();
			Engine.StepFrames(1);
			if (Texture.GetStandInFramesShown() == ShownBefore)
			{
				continue;
			}
			// The texture shows the new input frame: the next output frame holds it.
			int32 Frames = 1;
			while (Cards.GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Output.Device.DeviceIdentifier, Output.PortIdentifier).FramesReceived == ReceivedBefore && Frames < MaxFramesToOutput)
			{
				Engine.StepFrames(1);
				++Frames;
			}
			if (Cards.GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Output.Device.DeviceIdentifier, Output.PortIdentifier).FramesReceived == ReceivedBefore)
			{
				++Latency.Lost;
				continue;
			}
			Latency.Microseconds.push_back(Microseconds(FClock::now() - Arrival));
			Latency.Frames.push_back(Frames);
		}
		return Latency;
	}

	int Run(FScopedTestEngine& Engine)
	{
		GetMutableDefault<UNorvoVirtualProductionSettings>()->Mode = ENorvoVirtualProductionMode::ZVP_AR;
		// The example's layout opens the Fill output viewport. Baseline first: the same editor with that viewport open and
		// no video running.
		Engine.StepFrames(WarmUpFrames);
		const std::vector<double> Bare = TimeFrames(Engine, MeasuredFrames);

		FActorSpawnParameters Parameters;
		Parameters.Name = FName(TEXT("CameraAR"));
		AActor* Camera = GEditor->GetEditorWorldContext().World()->SpawnActor(ANorvoCameraAR::StaticClass(), nullptr, nullptr, Parameters);
		UNorvoMultiCameraManager::Get()->OnActiveCameraChanged().Broadcast(Camera, nullptr);
		UNorvoMediaEditorSubsystem* Media = UNorvoMediaEditorSubsystem::Get();
		if (!Engine.StepFramesUntil([Media]() { return Media->IsPlaying(ENorvoMediaIOSignal::Fill) && Media->IsCapturing(ENorvoMediaIOSignal::Fill) && Media->IsSynchronized(); }, 50))
		{
			std::fprintf(stderr, "The video did not start on the simulated card.\n");
			return 1;
		}
		Engine.StepFrames(WarmUpFrames);
		UMediaTexture* Texture = Media->GetMediaTexture(ENorvoMediaIOSignal::Fill);
		FNorvoMediaOutput* Output = Media->GetBundle() ? Media->GetBundle()->FindOutput(ENorvoMediaIOSignal::Fill) : nullptr;
		if (!Texture || !Output)
		{
			std::fprintf(stderr, "The camera has no fill texture or output.\n");
			return 1;
		}
		const FVideoLatency Video = TimeVideoPath(Engine, *Texture, Output->GetOutputConfiguration().MediaConfiguration.MediaConnection);
		if (Video.Microseconds.empty())
		{
			std::fprintf(stderr, "No input frame reached the output (%d lost).\n", Video.Lost);
			return 1;
		}
		const std::vector<double> Copies = TimeFrameCopies((int32)Video.Microseconds.size());

		const FFrameRate Rate = Media->GetInputFrameRate(ENorvoMediaIOSignal::Fill);
		const double FramePeriodUs = Rate.IsValid() ? 1000000.0 * Rate.AsInterval() : 0.0;
		int32 SameFrame = 0;
		int32 MostFrames = 0;
		for (int32 Frames : Video.Frames)
		{
			SameFrame += Frames == 1 ? 1 : 0;
			MostFrames = std::max(MostFrames, Frames);
		}
		std::printf("\nVideo path, card frame arrival to composited Fill output on the card (%d input frames, %d lost):\n", (int32)Video.Microseconds.size(), Video.Lost);
		std::printf("  baseline, bare copy of a 1080p frame:  mean %9.1f us  p99 %9.1f us\n", Mean(Copies), Percentile(Copies, 0.99));
		std::printf("  baseline, editor frame without video:  mean %9.1f us  p99 %9.1f us\n", Mean(Bare), Percentile(Bare, 0.99));
		std::printf("  arrival to output:                     mean %9.1f us  p99 %9.1f us\n", Mean(Video.Microseconds), Percentile(Video.Microseconds, 0.99));
		std::printf("  engine frames from arrival to output:  %d of %d within the arrival's own frame, at most %d\n", SameFrame, (int32)Video.Frames.size(), MostFrames);
		if (FramePeriodUs > 0.0)
		{
			std::printf("  card frame period (%.2f fps):          %9.1f us; p99 arrival to output is %.1f%% of it\n", Rate.AsDecimal(), FramePeriodUs, 100.0 * Percentile(Video.Microseconds, 0.99) / FramePeriodUs);
		}
		return 0;
	}
}

int main(int argc, char** argv)
{
	FTestTempDirectory Source;
	const fs::path Project = fs::path(Source.Path()) / "Stage";
	NorvoBenchmark::WriteEmptyStageProject(Project);
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(Project.c_str());
	Options.ExtraCommandLine = TEXT("-CaptureCards=Default");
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
