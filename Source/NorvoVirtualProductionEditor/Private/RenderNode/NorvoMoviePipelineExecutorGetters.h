#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "MoviePipeline.h"
#include "MoviePipelineBlueprintLibrary.h"
#include "MoviePipelineQueue.h"
#include "RenderNode/NorvoMoviePipelineExecutorJob.h"

/** The Blueprint getters both render executors offer, over the engine executor's queue, index and active pipeline. */
namespace NorvoMoviePipelineExecutorGetters
{
	inline UNorvoMoviePipelineExecutorJob* GetActiveJob(const UMoviePipelineQueue* Queue, int32 CurrentPipelineIndex)
	{
		if (!Queue)
		{
			return nullptr;
		}
		const TArray<UMoviePipelineExecutorJob*> Jobs = Queue->GetJobs();
		return Jobs.IsValidIndex(CurrentPipelineIndex) ? Cast<UNorvoMoviePipelineExecutorJob>(Jobs[CurrentPipelineIndex]) : nullptr;
	}

	inline FTimespan GetEstimatedTimeRemaining(const UMoviePipeline* ActivePipeline)
	{
		FTimespan Estimate = FTimespan::Zero();
		if (ActivePipeline)
		{
			UMoviePipelineBlueprintLibrary::GetEstimatedTimeRemaining(ActivePipeline, Estimate);
		}
		return Estimate;
	}

	inline int32 GetProgressPercentage(const UMoviePipeline* ActivePipeline, int32 WithoutPipeline)
	{
		if (!ActivePipeline)
		{
			return WithoutPipeline;
		}
		return (int32)(UMoviePipelineBlueprintLibrary::GetCompletionPercentage(ActivePipeline) * 100.f);
	}

	inline bool GetTimeElapsed(const UMoviePipeline* ActivePipeline, FTimespan& OutTimeElapsed)
	{
		// A pipeline waiting for its map to settle has no start time yet: the time since year 1 is no elapsed time.
		if (!ActivePipeline || ActivePipeline->GetPipelineState() == EMovieRenderPipelineState::Finished
			|| ActivePipeline->GetPipelineState() == EMovieRenderPipelineState::Uninitialized)
		{
			return false;
		}
		OutTimeElapsed = FDateTime::UtcNow() - ActivePipeline->GetInitializationTime();
		return true;
	}
}
