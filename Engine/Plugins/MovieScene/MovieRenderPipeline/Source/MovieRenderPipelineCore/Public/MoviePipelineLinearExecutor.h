#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineLinearExecutor.generated.h"

class UMoviePipelineExecutorJob;

/**
 * Runs the queue's jobs one after the other: Start for each job, OnIndividualPipelineFinished when its pipeline is done,
 * then the next, and OnExecutorFinishedImpl after the last. A fatal error ends the queue there.
 */
UCLASS(Abstract)
class MOVIERENDERPIPELINECORE_API UMoviePipelineLinearExecutorBase : public UMoviePipelineExecutorBase
{
	GENERATED_BODY()

protected:
	virtual void Execute_Implementation(UMoviePipelineQueue* InPipelineQueue) override;
	virtual bool IsRendering_Implementation() const override { return bIsExecuting; }
	virtual void OnExecutorFinishedImpl() override;
	virtual void OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason) override;

	/** Renders one job; the subclass calls OnIndividualPipelineFinished when it is done. */
	virtual void Start(const UMoviePipelineExecutorJob* InJob) {}
	void StartPipelineByIndex(int32 InPipelineIndex);
	void OnIndividualPipelineFinished(UMoviePipeline* FinishedPipeline);

	/** The queue being rendered (kept after the end, so its jobs can still be asked for). */
	UPROPERTY(Transient)
	UMoviePipelineQueue* Queue = nullptr;

	/** The pipeline rendering the current job; null between jobs. */
	UPROPERTY(Transient)
	UMoviePipeline* ActiveMoviePipeline = nullptr;

	/** The job being rendered, as an index into the queue's jobs; -1 before the first. */
	int32 CurrentPipelineIndex = -1;
	bool bAnyJobHadFatalError = false;
	FDateTime InitializationTime;

private:
	bool bIsExecuting = false;
};
