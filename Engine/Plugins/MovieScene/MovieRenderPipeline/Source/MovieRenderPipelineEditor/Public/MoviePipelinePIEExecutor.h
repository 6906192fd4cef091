#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineLinearExecutor.h"
#include "MoviePipelinePIEExecutor.generated.h"

/**
 * Renders each job by playing in the editor: a play session of the job's map starts, the pipeline renders in the play
 * world, and the session ends before the next job. The editor stand-in plays its own open map (it does not switch
 * maps for a session), so a job renders in the map the editor has open.
 */
UCLASS(Blueprintable)
class MOVIERENDERPIPELINEEDITOR_API UMoviePipelinePIEExecutor : public UMoviePipelineLinearExecutorBase
{
	GENERATED_BODY()

public:
	void BeginDestroy() override;

protected:
	virtual void Start(const UMoviePipelineExecutorJob* InJob) override;

private:
	void OnPIEStartupFinished(bool bIsSimulating);
	void OnPIEEnded(bool bIsSimulating);
	void OnMoviePipelineFinished(UMoviePipeline* InMoviePipeline, bool bFatalError);
	void UnbindEditorDelegates();

	/** The pipeline that ended with the session now ending, and whether it failed. */
	UPROPERTY(Transient)
	UMoviePipeline* EndingPipeline = nullptr;
	bool bEndingPipelineFailed = false;
	FDelegateHandle PostPIEStartedHandle;
	FDelegateHandle EndPIEHandle;
};
