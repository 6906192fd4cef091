#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class UMoviePipeline;
class UMoviePipelineExecutorBase;

/**
 * The movie render pipeline's runtime module. A process started with "-MoviePipelineConfig=<queue manifest>" is a
 * render process: once the engine loop has started, the manifest's queue is rendered by the executor of
 * "-MoviePipelineLocalExecutorClass=<class path>" (the in-process executor when not given; "-MoviePipelineClass=" picks
 * the pipeline class), and the process ends with status 0 when every job succeeded and 1 when the render failed or
 * could not start.
 */
class MOVIERENDERPIPELINECORE_API FMovieRenderPipelineCoreModule : public IModuleInterface
{
public:
	void StartupModule() override;
	void ShutdownModule() override;

private:
	void InitializeCommandLineMovieRender();
	void OnCommandLineMovieRenderCompleted(UMoviePipelineExecutorBase* InExecutor, bool bSuccess);
	void OnCommandLineMovieRenderErrored(UMoviePipelineExecutorBase* InExecutor, UMoviePipeline* InPipelineWithError, bool bIsFatal, FText ErrorText);

	FString QueueManifestPath;
	FDelegateHandle EngineLoopInitCompleteHandle;
	UMoviePipelineExecutorBase* ActiveExecutor = nullptr;
};
