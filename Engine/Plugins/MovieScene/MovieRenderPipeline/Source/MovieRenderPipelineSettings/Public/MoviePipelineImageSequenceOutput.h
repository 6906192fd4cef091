#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineImageSequenceOutput.generated.h"

/**
 * Writes each rendered frame as an image file: the output setting's folder and file name format (tags resolved per
 * frame) with the format's extension. Each file is recorded in the pipeline's output metadata under its own clip.
 */
UCLASS(Abstract)
class MOVIERENDERPIPELINESETTINGS_API UMoviePipelineImageSequenceOutputBase : public UMoviePipelineOutputBase
{
	GENERATED_BODY()

protected:
	virtual bool OnReceiveImageDataImpl(FMoviePipelineMergerOutputFrame* InMergedOutputFrame) override;

	EImageFormat OutputFormat = EImageFormat::PNG;
	FString OutputExtension;
};

/** Frames as 8-bit PNG files with alpha. */
UCLASS(BlueprintType)
class MOVIERENDERPIPELINESETTINGS_API UMoviePipelineImageSequenceOutput_PNG : public UMoviePipelineImageSequenceOutputBase
{
	GENERATED_BODY()

public:
	UMoviePipelineImageSequenceOutput_PNG()
	{
		OutputFormat = EImageFormat::PNG;
		OutputExtension = TEXT("png");
	}
};
