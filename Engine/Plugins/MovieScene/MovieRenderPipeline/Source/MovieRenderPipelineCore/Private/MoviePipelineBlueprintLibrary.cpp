#include "MoviePipelineBlueprintLibrary.h"

#include "MoviePipeline.h"

float UMoviePipelineBlueprintLibrary::GetCompletionPercentage(const UMoviePipeline* InPipeline)
{
	if (!InPipeline || InPipeline->GetNumOutputFramesTotal() <= 0)
	{
		return 0.f;
	}
	return FMath::Clamp((float)InPipeline->GetNumOutputFramesProduced() / (float)InPipeline->GetNumOutputFramesTotal(), 0.f, 1.f);
}

bool UMoviePipelineBlueprintLibrary::GetEstimatedTimeRemaining(const UMoviePipeline* InPipeline, FTimespan& OutEstimate)
{
	OutEstimate = FTimespan::Zero();
	if (!InPipeline || InPipeline->GetNumOutputFramesProduced() <= 0 || InPipeline->GetPipelineState() == EMovieRenderPipelineState::Uninitialized)
	{
		return false;
	}
	const int32 Done = InPipeline->GetNumOutputFramesProduced();
	const int32 Left = FMath::Max(0, InPipeline->GetNumOutputFramesTotal() - Done);
	const FTimespan Elapsed = FDateTime::UtcNow() - InPipeline->GetInitializationTime();
	OutEstimate = FTimespan((int64)((double)Elapsed.GetTicks() * (double)Left / (double)Done));
	return true;
}
