#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "MoviePipelineExecutor.generated.h"

class UMoviePipeline;
class UMoviePipelineQueue;

/**
 * Renders a queue of jobs somewhere (in this process, in a play session, ...) and says when it is done or failed.
 * Subclasses choose how the jobs are run.
 */
UCLASS(Abstract, Blueprintable)
class MOVIERENDERPIPELINECORE_API UMoviePipelineExecutorBase : public UObject
{
	GENERATED_BODY()

public:
	/** Renders every job of the queue. */
	void Execute(UMoviePipelineQueue* InPipelineQueue) { Execute_Implementation(InPipelineQueue); }
	/** From Execute until the executor finished or failed. */
	bool IsRendering() const { return IsRendering_Implementation(); }

	/** The executor, and whether every job succeeded. */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMoviePipelineExecutorFinishedNative, UMoviePipelineExecutorBase*, bool /*bSuccess*/);
	FOnMoviePipelineExecutorFinishedNative& OnExecutorFinished() { return OnExecutorFinishedDelegateNative; }

	/** The executor, the failed pipeline, whether the failure ends the executor, and why. */
	DECLARE_MULTICAST_DELEGATE_FourParams(FOnMoviePipelineExecutorErroredNative, UMoviePipelineExecutorBase*, UMoviePipeline*, bool /*bFatal*/, FText /*ErrorText*/);
	FOnMoviePipelineExecutorErroredNative& OnExecutorErrored() { return OnExecutorErroredDelegateNative; }

	/** The pipeline class each job is rendered with; UMoviePipeline when unset. */
	UPROPERTY(Transient)
	TSubclassOf<UMoviePipeline> TargetPipelineClass;

protected:
	virtual void Execute_Implementation(UMoviePipelineQueue* InPipelineQueue) {}
	virtual bool IsRendering_Implementation() const { return false; }

	/** Every job was handled: tells the listeners. */
	virtual void OnExecutorFinishedImpl()
	{
		OnExecutorFinishedDelegateNative.Broadcast(this, true);
	}

	/** A job failed: tells the listeners. */
	virtual void OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason)
	{
		OnExecutorErroredDelegateNative.Broadcast(this, ErroredPipeline, bFatal, ErrorReason);
	}

	FOnMoviePipelineExecutorFinishedNative OnExecutorFinishedDelegateNative;
	FOnMoviePipelineExecutorErroredNative OnExecutorErroredDelegateNative;
};
