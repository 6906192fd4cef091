#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "MoviePipelinePIEExecutor.h"
#include "NorvoMoviePipelinePIEExecutor.generated.h"

class UNorvoMoviePipelineExecutorJob;

/**
 * The engine's play-in-editor render executor with the render node's Blueprint getters, for renders on this machine
 * chosen in the editor's render user interface or by a Blueprint.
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
};
