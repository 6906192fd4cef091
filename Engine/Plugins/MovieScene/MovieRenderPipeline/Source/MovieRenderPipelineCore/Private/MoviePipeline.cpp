#include "MoviePipeline.h"

#include "Engine/World.h"
#include "LevelSequence.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "MovieRenderPipelineCoreLog.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "MovieScene.h"
#include "MovieSceneTimeHelpers.h"
#include "RHICommandList.h"
#include "SceneView.h"
#include "SceneViewExtension.h"

namespace
{
	FString ZeroPad(int32 Value, int32 Digits)
	{
		FString Text = FString::FromInt(FMath::Abs(Value));
		while (Text.Len() < Digits)
		{
			Text = TEXT("0") + Text;
		}
		return Value < 0 ? TEXT("-") + Text : Text;
	}

	const UMoviePipelineOutputSetting* OutputSettingOf(const UMoviePipelineMasterConfig* Config)
	{
		const UMoviePipelineOutputSetting* Setting = Config ? Config->FindSetting<UMoviePipelineOutputSetting>() : nullptr;
		// A configuration without one renders with the defaults, as the engine adds them for it.
		return Setting ? Setting : GetDefault<UMoviePipelineOutputSetting>();
	}
}

UMoviePipeline::UMoviePipeline()
{
}

UMoviePipelineMasterConfig* UMoviePipeline::GetPipelineMasterConfig() const
{
	return CurrentJob ? CurrentJob->GetConfiguration() : nullptr;
}

void UMoviePipeline::Initialize(UMoviePipelineExecutorJob* InJob)
{
	if (PipelineState != EMovieRenderPipelineState::Uninitialized)
	{
		UE_LOG(LogMovieRenderPipeline, Warning, TEXT("%s was initialised already; a pipeline renders one job."), *GetName());
		return;
	}
	CurrentJob = InJob;
	InitializationTime = FDateTime::UtcNow();
	PipelineState = EMovieRenderPipelineState::ProducingFrames;
	EndFrameHandle = FCoreDelegates::OnEndFrame.AddUObject(this, &UMoviePipeline::OnEngineTickEndFrame);

	UMoviePipelineMasterConfig* Config = GetPipelineMasterConfig();
	if (!InJob || !Config)
	{
		Fail(FText::FromString(TEXT("The render has no job or the job no configuration.")));
		return;
	}
	for (UMoviePipelineSetting* Setting : Config->GetAllSettings(false, true))
	{
		Setting->OnMoviePipelineInitialized(this);
	}
	TargetSequence = Cast<ULevelSequence>(InJob->Sequence.TryLoad());
	UMovieScene* MovieScene = TargetSequence ? TargetSequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		Fail(FText::FromString(FString::Printf(TEXT("The job's sequence %s could not be loaded."), *InJob->Sequence.ToString())));
		return;
	}
	DisplayRate = MovieScene->GetDisplayRate();
	if (DisplayRate.Numerator <= 0 || DisplayRate.Denominator <= 0)
	{
		Fail(FText::FromString(FString::Printf(TEXT("The sequence %s has no display rate."), *TargetSequence->GetName())));
		return;
	}
	const TRange<FFrameNumber> PlaybackRange = MovieScene->GetPlaybackRange();
	const FFrameRate TickResolution = MovieScene->GetTickResolution();
	int32 StartFrame = 0;
	int32 EndFrame = 0;
	if (PlaybackRange.HasLowerBound() && PlaybackRange.HasUpperBound())
	{
		StartFrame = ConvertFrameTime(UE::MovieScene::DiscreteInclusiveLower(PlaybackRange), TickResolution, DisplayRate).FloorToFrame().Value;
		EndFrame = ConvertFrameTime(UE::MovieScene::DiscreteExclusiveUpper(PlaybackRange), TickResolution, DisplayRate).FloorToFrame().Value;
	}
	const UMoviePipelineOutputSetting* Output = OutputSettingOf(Config);
	if (Output->bUseCustomPlaybackRange)
	{
		StartFrame = Output->CustomStartFrame;
		// A start alone renders to the end of the playback range.
		if (Output->CustomEndFrame > Output->CustomStartFrame)
		{
			EndFrame = Output->CustomEndFrame;
		}
	}
	FirstFrame = StartFrame;
	OutputFramesTotal = FMath::Max(0, EndFrame - StartFrame);
	UE_LOG(LogMovieRenderPipeline, Log, TEXT("Rendering %s: frames %d to %d at %s fps (%d frames)."), *TargetSequence->GetName(), StartFrame, EndFrame, *FString::SanitizeFloat(DisplayRate.AsDecimal()), OutputFramesTotal);
}

void UMoviePipeline::RequestShutdown(bool bIsError)
{
	bShutdownRequested = true;
	bShutdownIsError |= bIsError;
}

void UMoviePipeline::OnEngineTickEndFrame()
{
	if (PipelineState != EMovieRenderPipelineState::ProducingFrames)
	{
		return;
	}
	if (bShutdownRequested)
	{
		if (bShutdownIsError)
		{
			Fail(FText::FromString(TEXT("The render was stopped.")));
		}
		else
		{
			Finish(false);
		}
		return;
	}
	if (OutputFramesProduced < OutputFramesTotal)
	{
		RenderFrame();
		return;
	}
	PipelineState = EMovieRenderPipelineState::Finalize;
	if (UMoviePipelineMasterConfig* Config = GetPipelineMasterConfig())
	{
		for (UMoviePipelineSetting* Setting : Config->GetAllSettings(false, true))
		{
			if (UMoviePipelineOutputBase* Output = Cast<UMoviePipelineOutputBase>(Setting))
			{
				Output->OnPipelineFinished();
			}
		}
	}
	PipelineState = EMovieRenderPipelineState::Export;
	Finish(false);
}

void UMoviePipeline::RenderFrame()
{
	UWorld* World = GetTypedOuter<UWorld>();
	const UMoviePipelineOutputSetting* OutputSetting = OutputSettingOf(GetPipelineMasterConfig());
	FMoviePipelineMergerOutputFrame Frame;
	Frame.FrameOutputState.OutputFrameNumber = OutputFramesProduced;
	Frame.FrameOutputState.SourceFrameNumber = FirstFrame + OutputFramesProduced;
	Frame.FrameOutputState.WorldSeconds = OutputFramesProduced * DisplayRate.AsInterval();
	Frame.Resolution = FIntPoint(FMath::Max(1, OutputSetting->OutputResolution.X), FMath::Max(1, OutputSetting->OutputResolution.Y));

	const float WorldSeconds = (float)Frame.FrameOutputState.WorldSeconds;
	FSceneViewFamily ViewFamily(FSceneViewFamily::ConstructionValues(nullptr, nullptr).SetWorldTimes(WorldSeconds, (float)DisplayRate.AsInterval(), WorldSeconds));
	ViewFamily.FrameNumber = (uint32)GFrameCounter;
	ViewFamily.ViewExtensions = FSceneViewExtensions::GatherActiveExtensions(FSceneViewExtensionContext(World));
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension : ViewFamily.ViewExtensions)
	{
		Extension->SetupViewFamily(ViewFamily);
	}
	FSceneView View;
	View.Family = &ViewFamily;
	View.UnscaledViewRect = FIntRect(0, 0, Frame.Resolution.X, Frame.Resolution.Y);
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension : ViewFamily.ViewExtensions)
	{
		Extension->SetupView(ViewFamily, View);
	}
	ViewFamily.Views.Add(&View);
	FRHICommandListImmediate& RHICmdList = FRHICommandListExecutor::GetImmediateCommandList();
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension : ViewFamily.ViewExtensions)
	{
		Extension->BeginRenderViewFamily(ViewFamily);
	}
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension : ViewFamily.ViewExtensions)
	{
		Extension->PreRenderViewFamily_RenderThread(RHICmdList, ViewFamily);
		Extension->PreRenderView_RenderThread(RHICmdList, View);
	}
	// The picture: the world time the family shows, in whole milliseconds, as the colour's red, green and blue bytes.
	const uint32 Milliseconds = (uint32)FMath::Max(0.0, FMath::RoundToDouble((double)ViewFamily.CurrentWorldTime * 1000.0));
	const FColor Colour((uint8)((Milliseconds >> 16) & 0xFF), (uint8)((Milliseconds >> 8) & 0xFF), (uint8)(Milliseconds & 0xFF), 255);
	Frame.Pixels.Init(Colour, Frame.Resolution.X * Frame.Resolution.Y);
	for (const TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>& Extension : ViewFamily.ViewExtensions)
	{
		Extension->PostRenderViewFamily_RenderThread(RHICmdList, ViewFamily);
	}

	for (UMoviePipelineSetting* Setting : GetPipelineMasterConfig()->GetAllSettings(false, true))
	{
		UMoviePipelineOutputBase* Output = Cast<UMoviePipelineOutputBase>(Setting);
		if (Output && !Output->OnReceiveImageData(&Frame))
		{
			Fail(FText::FromString(FString::Printf(TEXT("Frame %d could not be written by %s."), Frame.FrameOutputState.SourceFrameNumber, *Output->GetName())));
			return;
		}
	}
	++OutputFramesProduced;
}

void UMoviePipeline::Fail(const FText& Reason)
{
	ErrorReason = Reason;
	UE_LOG(LogMovieRenderPipeline, Error, TEXT("%s"), *Reason.ToString());
	Finish(true);
}

void UMoviePipeline::Finish(bool bFatalError)
{
	StopTicking();
	PipelineState = EMovieRenderPipelineState::Finished;
	UE_LOG(LogMovieRenderPipeline, Log, TEXT("Render %s: %d of %d frames."), bFatalError ? TEXT("failed") : TEXT("finished"), OutputFramesProduced, OutputFramesTotal);
	OnMoviePipelineFinishedDelegateNative.Broadcast(this, bFatalError);
}

void UMoviePipeline::StopTicking()
{
	if (EndFrameHandle.IsValid())
	{
		FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
		EndFrameHandle.Reset();
	}
}

void UMoviePipeline::BeginDestroy()
{
	StopTicking();
	Super::BeginDestroy();
}

void UMoviePipeline::ResolveFilenameFormatArguments(const FString& InFormatString, const TMap<FString, FString>& InFormatOverrides, FString& OutFinalPath, FMoviePipelineFormatArgs& OutFinalFormatArgs, const FMoviePipelineFrameOutputState* InOutputState, const int32 InFrameNumberOffset) const
{
	const UMoviePipelineOutputSetting* Output = OutputSettingOf(GetPipelineMasterConfig());
	TMap<FString, FString>& Arguments = OutFinalFormatArgs.FilenameArguments;
	OutFinalFormatArgs.InJob = CurrentJob;
	FString ProjectDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	ProjectDir.RemoveFromEnd(TEXT("/"));
	Arguments.Add(TEXT("project_dir"), ProjectDir);
	Arguments.Add(TEXT("sequence_name"), TargetSequence ? TargetSequence->GetName() : FString());
	Arguments.Add(TEXT("job_name"), CurrentJob ? CurrentJob->JobName : FString());
	const UWorld* World = GetTypedOuter<UWorld>();
	Arguments.Add(TEXT("level_name"), World ? World->GetName() : FString());
	Arguments.Add(TEXT("frame_rate"), FString::SanitizeFloat(DisplayRate.AsDecimal()));
	Arguments.Add(TEXT("output_resolution"), FString::Printf(TEXT("%dx%d"), Output->OutputResolution.X, Output->OutputResolution.Y));
	Arguments.Add(TEXT("date"), InitializationTime.ToString(TEXT("%Y.%m.%d")));
	Arguments.Add(TEXT("time"), InitializationTime.ToString(TEXT("%H.%M.%S")));
	if (InOutputState)
	{
		Arguments.Add(TEXT("frame_number"), ZeroPad(InOutputState->SourceFrameNumber + Output->FrameNumberOffset + InFrameNumberOffset, Output->ZeroPadFrameNumbers));
		Arguments.Add(TEXT("frame_number_rel"), ZeroPad(InOutputState->OutputFrameNumber + Output->FrameNumberOffset + InFrameNumberOffset, Output->ZeroPadFrameNumbers));
	}
	for (const TPair<FString, FString>& Override : InFormatOverrides)
	{
		Arguments.Add(Override.Key, Override.Value);
	}
	// One pass over the text, so a value that holds braces is never read as a tag itself.
	OutFinalPath.Reset();
	int32 Index = 0;
	while (Index < InFormatString.Len())
	{
		int32 Close = INDEX_NONE;
		if (InFormatString[Index] == TEXT('{'))
		{
			Close = InFormatString.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Index + 1);
		}
		if (Close != INDEX_NONE)
		{
			const FString Key = InFormatString.Mid(Index + 1, Close - Index - 1);
			if (const FString* Value = Arguments.Find(Key))
			{
				OutFinalPath += *Value;
				Index = Close + 1;
				continue;
			}
		}
		OutFinalPath.AppendChar(InFormatString[Index]);
		++Index;
	}
}

void UMoviePipeline::AddFrameToOutputMetadata(const FString& ClipName, const FString& ImageSequenceFileName, const FMoviePipelineFrameOutputState& FrameOutputState, const FString& Extension, const bool bHasAlpha)
{
	while (OutputMetadata.Shots.Num() <= FrameOutputState.ShotIndex)
	{
		OutputMetadata.Shots.AddDefaulted();
	}
	TMap<FString, FMovieSceneExportMetadataClip>& ClipsByExtension = OutputMetadata.Shots[FrameOutputState.ShotIndex].Clips.FindOrAdd(ClipName);
	FMovieSceneExportMetadataClip* Clip = ClipsByExtension.Find(Extension);
	if (!Clip)
	{
		Clip = &ClipsByExtension.Add(Extension);
		Clip->FileName = ImageSequenceFileName;
		Clip->StartFrame = FrameOutputState.SourceFrameNumber;
		Clip->bHasAlpha = bHasAlpha;
	}
	Clip->EndFrame = FrameOutputState.SourceFrameNumber + 1;
}
