#include "MoviePipelineLinearExecutor.h"

#include "MoviePipeline.h"
#include "MoviePipelineQueue.h"
#include "MovieRenderPipelineCoreLog.h"

void UMoviePipelineLinearExecutorBase::Execute_Implementation(UMoviePipelineQueue* InPipelineQueue)
{
	if (bIsExecuting)
	{
		UE_LOG(LogMovieRenderPipeline, Warning, TEXT("%s renders a queue already; the new one is ignored."), *GetName());
		return;
	}
	Queue = InPipelineQueue;
	CurrentPipelineIndex = -1;
	bAnyJobHadFatalError = false;
	InitializationTime = FDateTime::UtcNow();
	bIsExecuting = true;
	if (!Queue || Queue->GetJobs().Num() == 0)
	{
		UE_LOG(LogMovieRenderPipeline, Warning, TEXT("%s was given no jobs to render."), *GetName());
		OnExecutorFinishedImpl();
		return;
	}
	StartPipelineByIndex(0);
}

void UMoviePipelineLinearExecutorBase::StartPipelineByIndex(int32 InPipelineIndex)
{
	CurrentPipelineIndex = InPipelineIndex;
	Start(Queue->GetJobs()[InPipelineIndex]);
}

void UMoviePipelineLinearExecutorBase::OnIndividualPipelineFinished(UMoviePipeline* FinishedPipeline)
{
	if (!bIsExecuting)
	{
		return;
	}
	if (Queue && CurrentPipelineIndex + 1 < Queue->GetJobs().Num())
	{
		StartPipelineByIndex(CurrentPipelineIndex + 1);
		return;
	}
	OnExecutorFinishedImpl();
}

void UMoviePipelineLinearExecutorBase::OnExecutorFinishedImpl()
{
	bIsExecuting = false;
	OnExecutorFinishedDelegateNative.Broadcast(this, !bAnyJobHadFatalError);
}

void UMoviePipelineLinearExecutorBase::OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason)
{
	if (bFatal)
	{
		// A fatal error ends the queue: no later job starts and no success is reported.
		bAnyJobHadFatalError = true;
		bIsExecuting = false;
	}
	Super::OnExecutorErroredImpl(ErroredPipeline, bFatal, ErrorReason);
}
