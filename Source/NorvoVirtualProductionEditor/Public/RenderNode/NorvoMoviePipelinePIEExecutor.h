#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "MoviePipelinePIEExecutor.h"
#include "NorvoMoviePipelinePIEExecutor.generated.h"

class UMoviePipelineOutputSetting;
class UNorvoMoviePipelineExecutorJob;

/** A job's output range as the user left it, before a render had it render its take whole. */
struct FNorvoOutputRangeBeforeRender
{
	TWeakObjectPtr<UMoviePipelineOutputSetting> Output;
	int32 CustomStartFrame = 0;
	int32 CustomEndFrame = 0;
};

/**
 * The engine's play-in-editor render executor with the render node's Blueprint getters, for renders on this machine
 * chosen in the editor's render user interface or by a Blueprint. A job without a custom range of its own renders its
 * take's frames whole, from the take's own first frame, as a render node does; its output setting reads as before
 * once the queue is done.
 */
UCLASS(BlueprintType, meta = (IsBlueprintBase = "true"))
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoMoviePipelinePIEExecutor : public UMoviePipelinePIEExecutor
{
	GENERATED_BODY()

public:
	virtual ~UNorvoMoviePipelinePIEExecutor();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	UNorvoMoviePipelineExecutorJob* GetActiveJob();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetCurrentPipelineIndex();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FTimespan GetEstimatedTimeRemaining();

	/** Whole percent done of the active pipeline; -1 without one. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetProgressPercentage();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetTimeElapsed(FTimespan& OutTimeElapsed);

	/** Uploads nothing: the rendered output of a local render stays where it was written. Always false. */
	bool TriggerOutputUpload();

protected:
	virtual void Start(const UMoviePipelineExecutorJob* InJob) override;
	virtual void OnExecutorFinishedImpl() override;
	virtual void OnExecutorErroredImpl(UMoviePipeline* ErroredPipeline, bool bFatal, FText ErrorReason) override;

private:
	/** Puts back the ranges of the outputs this executor had render their takes whole. */
	void RestoreOutputRanges();

	TArray<FNorvoOutputRangeBeforeRender> OutputRangesBeforeRender;
};
