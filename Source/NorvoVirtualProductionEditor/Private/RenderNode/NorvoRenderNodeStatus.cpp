#include "RenderNode/NorvoMoviePipelineInProcessExecutor.h"

#include "Containers/Ticker.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include "MoviePipeline.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "RenderNode/NorvoRenderNodeOutputList.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	const TCHAR* const JobStatusEvent = TEXT("JobStatus");
	const TCHAR* const OutputCompleteEvent = TEXT("OutputComplete");
	/** Real seconds between two progress events. */
	const double ProgressIntervalSeconds = 0.5;

	/** Whole milliseconds, cut toward zero and held within 32 bits. */
	int32 ToMilliseconds(const FTimespan& Span)
	{
		const int64 Milliseconds = Span.GetTicks() / ETimespan::TicksPerMillisecond;
		return (int32)FMath::Clamp<int64>(Milliseconds, MIN_int32, MAX_int32);
	}
}

void UNorvoMoviePipelineInProcessExecutor::StartProgressUpdates()
{
	StopProgressUpdates();
	NextProgressSeconds = FPlatformTime::Seconds() + ProgressIntervalSeconds;
	ProgressTickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UNorvoMoviePipelineInProcessExecutor::TickProgress));
}

void UNorvoMoviePipelineInProcessExecutor::StopProgressUpdates()
{
	if (ProgressTickerHandle.IsValid())
	{
		FTicker::GetCoreTicker().RemoveTicker(ProgressTickerHandle);
		ProgressTickerHandle.Reset();
	}
}

bool UNorvoMoviePipelineInProcessExecutor::TickProgress(float DeltaTime)
{
	// The pipeline is kept from every frame, not only from the progress events: a render quicker than their interval
	// still lists its files at the end.
	if (IsRendering() && ActiveMoviePipeline)
	{
		LastActiveMoviePipeline = ActiveMoviePipeline;
	}
	const double Now = FPlatformTime::Seconds();
	if (Now < NextProgressSeconds)
	{
		return true;
	}
	// A frame that took longer than the interval gives one event, not a burst of the ones it missed.
	NextProgressSeconds = FMath::Max(NextProgressSeconds + ProgressIntervalSeconds, Now);
	OnProgressUpdate();
	return true;
}

void UNorvoMoviePipelineInProcessExecutor::OnProgressUpdate()
{
	if (!IsRendering())
	{
		return;
	}
	if (ActiveMoviePipeline)
	{
		LastActiveMoviePipeline = ActiveMoviePipeline;
	}
	const int32 Progress = GetProgressPercentage();
	const FTimespan Remaining = GetEstimatedTimeRemaining();
	FTimespan Elapsed;
	const bool bHasElapsed = GetTimeElapsed(Elapsed);

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	if (bHasElapsed)
	{
		Data->SetNumberField(TEXT("time_elapsed"), ToMilliseconds(Elapsed));
	}
	Data->SetNumberField(TEXT("progress"), Progress);
	Data->SetNumberField(TEXT("time_remaining"), ToMilliseconds(Remaining));
	Data->SetStringField(TEXT("status"), TEXT("P"));
	FString Text;
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Data, Writer);
	UNorvoHeadlessFunctionLibrary::SendSocketEvent(JobStatusEvent, Text);

	if (Progress != LoggedProgress)
	{
		LoggedProgress = Progress;
		UE_LOG(LogNorvoVirtualProductionEditor, Display, TEXT("Render progress %d%%: %.1f s elapsed, %.1f s remaining"),
			Progress, bHasElapsed ? Elapsed.GetTotalSeconds() : 0.0, Remaining.GetTotalSeconds());
	}
}

void UNorvoMoviePipelineInProcessExecutor::SendJobDoneStatus()
{
	UE_LOG(LogNorvoVirtualProductionEditor, Display, TEXT("Render done"));
	UNorvoHeadlessFunctionLibrary::SendSocketEvent(JobStatusEvent, TEXT("{\"status\": \"D\", \"progress\":100, \"time_remaining\":0}"));
}

void UNorvoMoviePipelineInProcessExecutor::SendJobFailStatus()
{
	UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Render failed"));
	UNorvoHeadlessFunctionLibrary::SendSocketEvent(JobStatusEvent, TEXT("{\"status\": \"F\", \"time_remaining\":0}"));
}

void UNorvoMoviePipelineInProcessExecutor::SendOutputComplete()
{
	if (!LastActiveMoviePipeline)
	{
		return;
	}
	const UMoviePipelineMasterConfig* Config = LastActiveMoviePipeline->GetPipelineMasterConfig();
	const UMoviePipelineOutputSetting* OutputSetting = Config ? Config->FindSetting<UMoviePipelineOutputSetting>() : nullptr;
	if (!OutputSetting)
	{
		return;
	}
	// The folder's format tags are resolved as the render resolved them: a path that still held "{project_dir}" would
	// name no file at all. A folder without tags stays exactly as the setting holds it.
	FString OutputDirectory;
	FMoviePipelineFormatArgs FormatArgs;
	LastActiveMoviePipeline->ResolveFilenameFormatArguments(OutputSetting->OutputDirectory.Path, TMap<FString, FString>(), OutputDirectory, FormatArgs);

	TArray<FString> Paths;
	for (const FMovieSceneExportMetadataShot& Shot : LastActiveMoviePipeline->GetOutputMetadata().Shots)
	{
		for (const TPair<FString, TMap<FString, FMovieSceneExportMetadataClip>>& ClipsByExtension : Shot.Clips)
		{
			for (const TPair<FString, FMovieSceneExportMetadataClip>& Clip : ClipsByExtension.Value)
			{
				Paths.Add(FPaths::ConvertRelativePathToFull(FPaths::Combine(OutputDirectory, Clip.Value.FileName)));
			}
		}
	}
	// A long render's list does not fit one datagram: it goes in as many whole events as it takes, each saying which
	// part of how many it is. The engine's writer quotes and escapes each path, so no file name can break the JSON.
	const TArray<FString> Events = NorvoRenderNodeOutputList::BuildEventData(OutputCompleteEvent, Paths);
	for (const FString& Data : Events)
	{
		UNorvoHeadlessFunctionLibrary::SendSocketEvent(OutputCompleteEvent, Data);
	}
	UE_LOG(LogNorvoVirtualProductionEditor, Display, TEXT("Render wrote %d files, listed in %d %s events"), Paths.Num(), Events.Num(), OutputCompleteEvent);
}
