#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineLinearExecutor.h"
#include "MoviePipelineInProcessExecutor.generated.h"

class UWorld;

/**
 * Renders each job in this process: Start opens the job's map (travel of the game world; a process without one, such
 * as the editor, gets a game world for the render), the map's load (PostLoadMapWithWorld) makes the pipeline, and it
 * starts after the settings' initial delay frames. This is the executor of a render process started with a queue
 * manifest on its command line.
 */
UCLASS(Blueprintable)
class MOVIERENDERPIPELINECORE_API UMoviePipelineInProcessExecutor : public UMoviePipelineLinearExecutorBase
{
	GENERATED_BODY()

public:
	void BeginDestroy() override;

protected:
	virtual void Start(const UMoviePipelineExecutorJob* InJob) override;

private:
	void OnMapLoadFinished(UWorld* NewWorld);
	void OnTick();
	void OnMoviePipelineFinished(UMoviePipeline* InMoviePipeline, bool bFatalError);
	void UnbindEngineDelegates();

	/** Frames still to wait before the pipeline starts; -1 once it started. */
	int32 RemainingInitializationFrames = -1;
	FDelegateHandle MapLoadHandle;
	FDelegateHandle BeginFrameHandle;
};
