#include "RenderNode/NorvoMoviePipelineInProcessExecutor.h"

#include "Cameras/NorvoCameraBase.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "LevelSequence.h"
#include "Media/NorvoMediaBox.h"
#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Parse.h"
#include "MoviePipelineInProcessExecutorSettings.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "MovieScene.h"
#include "Takes/NorvoTakeFrames.h"
#include "NorvoCameraCGBase.h"
#include "RenderNode/NorvoMoviePipelineExecutorGetters.h"
#include "RenderManager/NorvoRenderManager.h"
#include "RenderNode/NorvoRenderNodeOptions.h"
#include "RenderNode/NorvoRenderSceneViewExtension.h"
#include "RenderNode/NorvoTakeRenderRange.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Stage/NorvoScreenshotCapture.h"
#include "Stage/NorvoStage.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** Frames the engine waits after the map has loaded, so that the render does not start on a map still settling. */
	const int32 RenderNodeInitialDelayFrames = 200;
	const FName RigRemovalTag(TEXT("QLR-Remove"));
	/** Real time the final status events get to leave the process before the engine hears the render is over. */
	const double FinalEventsGraceSeconds = 0.25;
}

UNorvoMoviePipelineInProcessExecutor::UNorvoMoviePipelineInProcessExecutor()
{
}

UNorvoMoviePipelineInProcessExecutor::~UNorvoMoviePipelineInProcessExecutor()
{
	StopProgressUpdates();
	// The engine holds registered extensions weakly: the executor's reference is the one that keeps it.
	SceneViewExtension.Reset();
}

void UNorvoMoviePipelineInProcessExecutor::Start(const UMoviePipelineExecutorJob* InJob)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Starting norvo inprocess"));
	GetMutableDefault<UMoviePipelineInProcessExecutorSettings>()->InitialDelayFrameCount = RenderNodeInitialDelayFrames;
	FCoreUObjectDelegates::PostLoadMapWithWorld.AddUObject(this, &UNorvoMoviePipelineInProcessExecutor::OnMapLoadFinished);
	RenderManager = UNorvoRenderManager::Get();
	SceneViewExtension = FSceneViewExtensions::NewExtension<FNorvoRenderSceneViewExtension>();

	FString StartFrame;
	FString EndFrame;
	FString Segment;
	FParse::Value(FCommandLine::Get(), TEXT("-NorvoStartFrame="), StartFrame);
	FParse::Value(FCommandLine::Get(), TEXT("-NorvoEndFrame="), EndFrame);
	FParse::Value(FCommandLine::Get(), TEXT("-NorvoSegment="), Segment);

	if (!InJob)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Job not valid"));
		EndRefusedRender(TEXT("Job not valid"));
		return;
	}
	UMoviePipelineMasterConfig* Config = InJob->GetConfiguration();
	UMoviePipelineOutputSetting* OutputSetting = Config ? Config->FindSetting<UMoviePipelineOutputSetting>() : nullptr;
	if (!OutputSetting)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Output setting not valid"));
		EndRefusedRender(TEXT("Output setting not valid"));
		return;
	}
	if (!ApplySegmentOptions(InJob, OutputSetting, StartFrame, EndFrame, Segment))
	{
		EndRefusedRender(TEXT("The render's options were refused"));
		return;
	}
	Super::Start(InJob);
}

void UNorvoMoviePipelineInProcessExecutor::EndRefusedRender(const TCHAR* Reason)
{
	// A render that never starts must still end: the engine's executor is told of the failure (so that a render
	// process exits with a failure status rather than wait forever), without a status event, as none was promised.
	UMoviePipelineInProcessExecutor::OnExecutorErroredImpl(nullptr, true, FText::FromString(Reason));
}

bool UNorvoMoviePipelineInProcessExecutor::ApplySegmentOptions(const UMoviePipelineExecutorJob* InJob, UMoviePipelineOutputSetting* OutputSetting, const FString& StartFrame, const FString& EndFrame, const FString& Segment)
{
	// A frame option that is not a number must not quietly render from frame 0: that is another segment's frames.
	int32 StartFrameNumber = 0;
	int32 EndFrameNumber = 0;
	if (!StartFrame.IsEmpty() && !NorvoRenderNodeOptions::ParseFrameNumber(StartFrame, StartFrameNumber))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("-NorvoStartFrame=%s is not a whole number; the render does not start"), *StartFrame);
		return false;
	}
	if (!EndFrame.IsEmpty() && !NorvoRenderNodeOptions::ParseFrameNumber(EndFrame, EndFrameNumber))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("-NorvoEndFrame=%s is not a whole number; the render does not start"), *EndFrame);
		return false;
	}
	// The segment becomes part of every output file name: digits only, so that it can never name another folder.
	if (!Segment.IsEmpty() && !NorvoRenderNodeOptions::IsSegmentNumber(Segment))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("-NorvoSegment=%s is not a segment number; the render does not start"), *Segment);
		return false;
	}

	const bool bCustom = !StartFrame.IsEmpty() || !EndFrame.IsEmpty();
	OutputSetting->bUseCustomPlaybackRange = bCustom;
	if (!bCustom)
	{
		// Rendered whole, the job renders the frames its segments render together.
		NorvoTakeRenderRange::RenderWholeTake(*InJob, *OutputSetting);
		return true;
	}
	int32 Offset = 0;
	const ULevelSequence* Sequence = Cast<ULevelSequence>(InJob->Sequence.TryLoad());
	if (const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr)
	{
		const FFrameRate DisplayRate = MovieScene->GetDisplayRate();
		if (DisplayRate.Denominator == 0 || DisplayRate.AsDecimal() == 0.0)
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Framerate is 0 can not render"));
			return false;
		}
		SceneViewExtension->TimeOffsetSeconds = (1.0 / DisplayRate.AsDecimal()) * (double)StartFrameNumber;
		// A range open at its start has no first frame to count from: the segment counts from frame 0.
		if (!NorvoTakeFrames::FirstPlaybackFrame(*MovieScene, Offset))
		{
			Offset = 0;
		}
	}
	// Counted from the take's first frame, which may itself lie far from 0: the sum must still be a frame.
	int32 CustomStartFrame = 0;
	int32 CustomEndFrame = 0;
	if ((!StartFrame.IsEmpty() && !NorvoRenderNodeOptions::OffsetFrame(Offset, StartFrameNumber, CustomStartFrame))
		|| (!EndFrame.IsEmpty() && !NorvoRenderNodeOptions::OffsetFrame(Offset, EndFrameNumber, CustomEndFrame)))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Frames %s to %s after the take's first frame %d lie beyond the frames a sequence has; the render does not start"), *StartFrame, *EndFrame, Offset);
		return false;
	}
	OutputSetting->CustomStartFrame = CustomStartFrame;
	OutputSetting->CustomEndFrame = CustomEndFrame;
	if (!Segment.IsEmpty())
	{
		OutputSetting->FileNameFormat = FString::Printf(TEXT("%s_%s"), *OutputSetting->FileNameFormat, *NorvoRenderNodeOptions::PadSegment(Segment));
	}
	return true;
}

void UNorvoMoviePipelineInProcessExecutor::OnMapLoadFinished(UWorld* NewWorld)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Norvo In process map load %s"), NewWorld ? *NewWorld->GetName() : TEXT("None"));
	if (!NewWorld)
	{
		FCoreDelegates::OnBeginFrame.RemoveAll(this);
		return;
	}
	PrepareMapForRender(NewWorld);
	ActiveWorld = NewWorld;
	StartProgressUpdates();
}

void UNorvoMoviePipelineInProcessExecutor::PrepareMapForRender(UWorld* World)
{
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Removing existing Norvo Cameras and stage that were not spawned for the render"));
	TArray<AActor*> ToRemove;
	TArray<AActor*> Found;
	for (UClass* RigClass : {ANorvoCameraBase::StaticClass(), ANorvoCameraCGBase::StaticClass(), ANorvoStage::StaticClass(), ANorvoMediaBox::StaticClass()})
	{
		UGameplayStatics::GetAllActorsOfClass(World, RigClass, Found);
		ToRemove.Append(Found);
	}
	UGameplayStatics::GetAllActorsWithTag(World, RigRemovalTag, Found);
	ToRemove.Append(Found);
	for (AActor* Actor : ToRemove)
	{
		if (!Actor || Actor->IsPendingKillPending())
		{
			continue;
		}
		UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Destroying %s"), *Actor->GetName());
		Actor->Destroy(false, true);
	}
}

void UNorvoMoviePipelineInProcessExecutor::OnExecutorFinishedImpl()
{
	StopProgressUpdates();
	SendJobDoneStatus();
	SendOutputComplete();
	AfterFinalEventsLeft([this]() { Super::OnExecutorFinishedImpl(); });
}

void UNorvoMoviePipelineInProcessExecutor::OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason)
{
	SendJobFailStatus();
	TWeakObjectPtr<UMoviePipeline> WeakPipeline(ErroredPipeline);
	AfterFinalEventsLeft([this, WeakPipeline, bFatal, ErrorReason]() { Super::OnExecutorErroredImpl(WeakPipeline.Get(), bFatal, ErrorReason); });
}

void UNorvoMoviePipelineInProcessExecutor::AfterFinalEventsLeft(TFunction<void()> Then)
{
	// The events leave from the headless sender's thread, and a render process ends as soon as the engine hears that
	// the render is over; its sender then stops with whatever it had not sent yet. The engine hears it once the
	// sender has had its moment.
	const double Start = FPlatformTime::Seconds();
	FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [Start, Then](float)
	{
		if (FPlatformTime::Seconds() - Start < FinalEventsGraceSeconds)
		{
			return true;
		}
		Then();
		return false;
	}));
}

UNorvoMoviePipelineExecutorJob* UNorvoMoviePipelineInProcessExecutor::GetActiveJob()
{
	return NorvoMoviePipelineExecutorGetters::GetActiveJob(Queue, CurrentPipelineIndex);
}

int32 UNorvoMoviePipelineInProcessExecutor::GetCurrentPipelineIndex()
{
	return CurrentPipelineIndex;
}

FTimespan UNorvoMoviePipelineInProcessExecutor::GetEstimatedTimeRemaining()
{
	return NorvoMoviePipelineExecutorGetters::GetEstimatedTimeRemaining(ActiveMoviePipeline);
}

int32 UNorvoMoviePipelineInProcessExecutor::GetProgressPercentage()
{
	return NorvoMoviePipelineExecutorGetters::GetProgressPercentage(ActiveMoviePipeline, 0);
}

bool UNorvoMoviePipelineInProcessExecutor::GetTimeElapsed(FTimespan& OutTimeElapsed)
{
	return NorvoMoviePipelineExecutorGetters::GetTimeElapsed(ActiveMoviePipeline, OutTimeElapsed);
}
