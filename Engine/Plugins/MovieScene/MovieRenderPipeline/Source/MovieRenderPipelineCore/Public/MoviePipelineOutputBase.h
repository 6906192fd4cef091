#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineSetting.h"
#include "MovieRenderPipelineDataTypes.h"
#include "MoviePipelineOutputBase.generated.h"

/** A setting that writes the rendered frames somewhere (image files, a video). */
UCLASS(Abstract, BlueprintType)
class MOVIERENDERPIPELINECORE_API UMoviePipelineOutputBase : public UMoviePipelineSetting
{
	GENERATED_BODY()

public:
	virtual bool IsValidOnShots() const override { return false; }

	/** One rendered frame to write; false (with the reason in the log) when it could not be written. */
	bool OnReceiveImageData(FMoviePipelineMergerOutputFrame* InMergedOutputFrame) { return OnReceiveImageDataImpl(InMergedOutputFrame); }
	/** Every frame was handed over: the output finishes its files. */
	void OnPipelineFinished() { OnPipelineFinishedImpl(); }

protected:
	virtual bool OnReceiveImageDataImpl(FMoviePipelineMergerOutputFrame* InMergedOutputFrame) { return true; }
	virtual void OnPipelineFinishedImpl() {}
};
