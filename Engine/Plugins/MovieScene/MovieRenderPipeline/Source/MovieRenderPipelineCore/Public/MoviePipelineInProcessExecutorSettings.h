#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MoviePipelineInProcessExecutorSettings.generated.h"

/** How the in-process executor runs a render (project settings, Engine configuration). */
UCLASS(BlueprintType, config = Engine, defaultconfig)
class MOVIERENDERPIPELINECORE_API UMoviePipelineInProcessExecutorSettings : public UObject
{
	GENERATED_BODY()

public:
	/** Frames to wait after the job's map has loaded before rendering starts, so that the map settles. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline")
	int32 InitialDelayFrameCount = 0;

	/** Arguments added to the command line of render processes started for renders of this project. */
	UPROPERTY(config, EditAnywhere, BlueprintReadWrite, Category = "Movie Render Pipeline")
	FString AdditionalCommandLineArguments;
};
