#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineSetting.h"
#include "MoviePipelineOutputSetting.generated.h"

/** Where and how a render's frames are written. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineOutputSetting : public UMoviePipelineSetting
{
	GENERATED_BODY()

public:
	virtual bool IsValidOnShots() const override { return false; }

	/** The folder of the frames; "{project_dir}" and the other format tags are resolved at render time. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FString OutputDirectory = TEXT("{project_dir}/Saved/MovieRenders/");

	/** The name of each frame's file, with format tags such as "{sequence_name}" and "{frame_number}". */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FString FileNameFormat = TEXT("{sequence_name}.{frame_number}");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	FIntPoint OutputResolution = FIntPoint(1920, 1080);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	bool bOverrideExistingOutput = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	int32 ZeroPadFrameNumbers = 4;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File Output")
	int32 FrameNumberOffset = 0;
};
