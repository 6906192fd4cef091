#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineSetting.h"
#include "MoviePipelineGameOverrideSetting.generated.h"

/** What a render changes of the game for quality: loading screens off, texture streaming off. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineGameOverrideSetting : public UMoviePipelineSetting
{
	GENERATED_BODY()

public:
	virtual bool IsValidOnShots() const override { return false; }
	virtual void BuildNewProcessCommandLine(FString& InOutUnrealURLParams, FString& InOutCommandLineArgs) const override;

	/** Every texture at full resolution from the first frame. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Game")
	bool bDisableTextureStreaming = true;

	/** The lowest level of detail for every mesh. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Game")
	bool bUseLODZero = true;
};
