#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "MoviePipelineInProcessExecutor.h"
#include "NorvoMoviePipelineInProcessExecutor.generated.h"

class ANorvoScreenshotCapture;
class FNorvoRenderSceneViewExtension;
class UMoviePipeline;
class UNorvoMoviePipelineExecutorJob;
class UNorvoRenderManager;
class UWorld;

/**
 * The executor of a render node: the engine's in-process executor that renders a segment of the job when the process
 * is given "-NorvoStartFrame=", "-NorvoEndFrame=" and "-NorvoSegment=" (and otherwise the take's frames whole, from its
 * own first frame), removes the stage rig the map was saved with, and reports progress, the end or failure and the
 * files written as UDP events through the headless module.
 */
UCLASS(BlueprintType, meta = (IsBlueprintBase = "true"))
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoMoviePipelineInProcessExecutor : public UMoviePipelineInProcessExecutor
{
	GENERATED_BODY()

public:
	UNorvoMoviePipelineInProcessExecutor();
	virtual ~UNorvoMoviePipelineInProcessExecutor();

	/** The queue's job being rendered, when it is one of this plugin's jobs. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	UNorvoMoviePipelineExecutorJob* GetActiveJob();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetCurrentPipelineIndex();

	/** The engine's estimate for the active pipeline; zero without one. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FTimespan GetEstimatedTimeRemaining();

	/** Whole percent done of the active pipeline; 0 without one. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetProgressPercentage();

	/** Time since the active pipeline started; false when there is none or it has finished. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetTimeElapsed(FTimespan& OutTimeElapsed);

	/** The extension that moves the rendered world time to the segment's start. */
	TSharedPtr<FNorvoRenderSceneViewExtension, ESPMode::ThreadSafe> GetSceneViewExtension() const { return SceneViewExtension; }

protected:
	virtual void OnExecutorFinishedImpl() override;
	virtual void OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason) override;
	virtual void Start(const UMoviePipelineExecutorJob* InJob) override;

private:
	void OnMapLoadFinished(UWorld* NewWorld);
	void PrepareMapForRender(UWorld* World);
	/** Runs Then once the status events just sent have had time to leave the process. */
	void AfterFinalEventsLeft(TFunction<void()> Then);
	/** Ends the executor as failed when Start refused the render. */
	void EndRefusedRender(const TCHAR* Reason);
	/** Applies the segment options to the job's output setting; false (logged) when the render must not start. */
	bool ApplySegmentOptions(const UMoviePipelineExecutorJob* InJob, class UMoviePipelineOutputSetting* OutputSetting, const FString& StartFrame, const FString& EndFrame, const FString& Segment);

	// Status events (NorvoRenderNodeStatus.cpp).
	/** Starts the progress events, twice a second of real time from now. */
	void StartProgressUpdates();
	void StopProgressUpdates();
	/** Called every frame; sends the progress once its half second of real time has passed. */
	bool TickProgress(float DeltaTime);
	void OnProgressUpdate();
	void SendJobDoneStatus();
	void SendJobFailStatus();
	void SendOutputComplete();

	UPROPERTY()
	UWorld* ActiveWorld = nullptr;

	UPROPERTY()
	UMoviePipeline* LastActiveMoviePipeline = nullptr;

	UPROPERTY()
	UNorvoRenderManager* RenderManager = nullptr;

	UPROPERTY()
	ANorvoScreenshotCapture* ScreenshotCapture = nullptr;

	/**
	 * The progress events go by real time: a render node runs its frames unpaced, so the world's clock runs far ahead
	 * of the wall's while the map settles and far behind it while frames render.
	 */
	FDelegateHandle ProgressTickerHandle;
	double NextProgressSeconds = 0.0;
	/** The progress last written to the log, which gets a line for each whole percent. */
	int32 LoggedProgress = -1;
	TSharedPtr<FNorvoRenderSceneViewExtension, ESPMode::ThreadSafe> SceneViewExtension;
};
