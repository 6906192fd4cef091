#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Misc/Timespan.h"
#include "MoviePipelineBlueprintLibrary.generated.h"

class UMoviePipeline;

/** Questions about a running render, for scripts and user interfaces. */
UCLASS(meta = (ScriptName = "MoviePipelineLibrary"))
class MOVIERENDERPIPELINECORE_API UMoviePipelineBlueprintLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** How much of the render is done, from 0 to 1 (0 without a pipeline or before it knows its frames). */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	static float GetCompletionPercentage(const UMoviePipeline* InPipeline);

	/**
	 * How long the rest of the render takes at the pace so far. False (and zero) until a frame was rendered, or
	 * without a pipeline.
	 */
	UFUNCTION(BlueprintPure, Category = "Movie Render Pipeline")
	static bool GetEstimatedTimeRemaining(const UMoviePipeline* InPipeline, FTimespan& OutEstimate);
};
