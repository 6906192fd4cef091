#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineConfigBase.h"
#include "MoviePipelineShotConfig.generated.h"

/** The settings of one shot of a render, on top of the master configuration's. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineShotConfig : public UMoviePipelineConfigBase
{
	GENERATED_BODY()
};
