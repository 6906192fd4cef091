/*
 * Movie pipeline executor for the editor's own queue that gives the same Blueprint getters as the
 * render node's executor, through the shared helpers. Start hands each job without a user-set
 * range to NorvoTakeRenderRange::RenderWholeTake and keeps the output setting's earlier frames.
 * RestoreOutputRanges puts them back when the queue finishes or a fatal error ends it.
 */
#include "RenderNode/NorvoMoviePipelinePIEExecutor.h"

#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelineQueue.h"
#include "RenderNode/NorvoMoviePipelineExecutorGetters.h"
#include "RenderNode/NorvoTakeRenderRange.h"

UNorvoMoviePipelinePIEExecutor::~UNorvoMoviePipelinePIEExecutor()
{
}

UNorvoMoviePipelineExecutorJob* UNorvoMoviePipelinePIEExecutor::GetActiveJob()
{
	return NorvoMoviePipelineExecutorGetters::GetActiveJob(Queue, CurrentPipelineIndex);
}

int32 UNorvoMoviePipelinePIEExecutor::GetCurrentPipelineIndex()
{
	return CurrentPipelineIndex;
}

FTimespan UNorvoMoviePipelinePIEExecutor::GetEstimatedTimeRemaining()
{
	return NorvoMoviePipelineExecutorGetters::GetEstimatedTimeRemaining(ActiveMoviePipeline);
}

int32 UNorvoMoviePipelinePIEExecutor::GetProgressPercentage()
{
	// Without an active pipeline the progress reads -1.
	return NorvoMoviePipelineExecutorGetters::GetProgressPercentage(ActiveMoviePipeline, -1);
}

bool UNorvoMoviePipelinePIEExecutor::GetTimeElapsed(FTimespan& OutTimeElapsed)
{
	return NorvoMoviePipelineExecutorGetters::GetTimeElapsed(ActiveMoviePipeline, OutTimeElapsed);
}

// No upload is started here; the answer is always false.
bool UNorvoMoviePipelinePIEExecutor::TriggerOutputUpload()
{
	return false;
}

void UNorvoMoviePipelinePIEExecutor::Start(const UMoviePipelineExecutorJob* InJob)
{
	UMoviePipelineMasterConfig* Config = InJob ? InJob->GetConfiguration() : nullptr;
	UMoviePipelineOutputSetting* Output = Config ? Config->FindSetting<UMoviePipelineOutputSetting>() : nullptr;
	// A range the user set is theirs to render. The job belongs to the user's queue: what this render changes of it is
	// put back once the queue is done.
	if (Output && !Output->bUseCustomPlaybackRange)
	{
		// The frames are taken before RenderWholeTake changes them, and they are kept only when it
		// returns true.
		const FNorvoOutputRangeBeforeRender Before{Output, Output->CustomStartFrame, Output->CustomEndFrame};
		if (NorvoTakeRenderRange::RenderWholeTake(*InJob, *Output))
		{
			OutputRangesBeforeRender.Add(Before);
		}
	}
	Super::Start(InJob);
}

void UNorvoMoviePipelinePIEExecutor::OnExecutorFinishedImpl()
{
	RestoreOutputRanges();
	Super::OnExecutorFinishedImpl();
}

void UNorvoMoviePipelinePIEExecutor::OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason)
{
	// A fatal error ends the queue; after another the next job renders and the queue ends as finished.
	if (bFatal)
	{
		RestoreOutputRanges();
	}
	Super::OnExecutorErroredImpl(ErroredPipeline, bFatal, ErrorReason);
}

void UNorvoMoviePipelinePIEExecutor::RestoreOutputRanges()
{
	for (const FNorvoOutputRangeBeforeRender& Before : OutputRangesBeforeRender)
	{
		if (UMoviePipelineOutputSetting* Output = Before.Output.Get())
		{
			// Only settings whose custom range was off were recorded, so off is their earlier
			// state; a setting already destroyed is skipped.
			Output->bUseCustomPlaybackRange = false;
			Output->CustomStartFrame = Before.CustomStartFrame;
			Output->CustomEndFrame = Before.CustomEndFrame;
		}
	}
	// The list is emptied so that a later queue or a second call does not put anything back twice.
	OutputRangesBeforeRender.Reset();
}
