#include "RenderNode/NorvoMoviePipelineInProcessExecutor.h"

#include "Dom/JsonObject.h"
#include "Misc/Paths.h"
#include "MoviePipeline.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	const TCHAR* const JobStatusEvent = TEXT("JobStatus");
	const TCHAR* const OutputCompleteEvent = TEXT("OutputComplete");

	/** Whole milliseconds, cut toward zero and held within 32 bits. */
	int32 ToMilliseconds(const FTimespan& Span)
	{
		const int64 Milliseconds = Span.GetTicks() / ETimespan::TicksPerMillisecond;
		return (int32)FMath::Clamp<int64>(Milliseconds, MIN_int32, MAX_int32);
	}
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
}

void UNorvoMoviePipelineInProcessExecutor::SendJobDoneStatus()
{
	UNorvoHeadlessFunctionLibrary::SendSocketEvent(JobStatusEvent, TEXT("{\"status\": \"D\", \"progress\":100, \"time_remaining\":0}"));
}

void UNorvoMoviePipelineInProcessExecutor::SendJobFailStatus()
{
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
	// The engine's writer quotes and escapes each path, so a quote, backslash or control character in a file name
	// cannot break the event's JSON.
	FString PathArray;
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&PathArray);
	Writer->WriteArrayStart();
	for (const FString& Path : Paths)
	{
		Writer->WriteValue(Path);
	}
	Writer->WriteArrayEnd();
	Writer->Close();
	UNorvoHeadlessFunctionLibrary::SendSocketEvent(OutputCompleteEvent, TEXT("{\"path\": ") + PathArray + TEXT("}"));
}
