#pragma once

#include "CoreMinimal.h"

class UMoviePipelineExecutorJob;
class UMoviePipelineOutputSetting;

/** The frames a job renders when it is rendered whole rather than in segments. */
namespace NorvoTakeRenderRange
{
	/**
	 * Has Output render the frames of the job's take, from the take's own first frame to the frame after its last:
	 * the frames its render job counts and its segments count from, so that the whole render and its segments
	 * together render the same frames. Left to the engine, a take whose first tick lies a fraction of a tick before
	 * its frame (one saved at a tick resolution that is not a whole number of ticks a frame) renders from the frame
	 * before it. False, Output untouched, when the take does not load, its range is open or it holds no frame.
	 */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool RenderWholeTake(const UMoviePipelineExecutorJob& Job, UMoviePipelineOutputSetting& Output);
}
