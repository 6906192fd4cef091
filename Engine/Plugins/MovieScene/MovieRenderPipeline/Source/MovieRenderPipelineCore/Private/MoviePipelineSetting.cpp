#include "MoviePipelineSetting.h"

#include "MoviePipeline.h"

void UMoviePipelineSetting::OnMoviePipelineInitialized(UMoviePipeline* InPipeline)
{
	CachedPipeline = InPipeline;
	SetupForPipelineImpl(InPipeline);
}

UMoviePipeline* UMoviePipelineSetting::GetPipeline() const
{
	return CachedPipeline.Get();
}
