#pragma once

#include "CoreMinimal.h"
#include "Misc/FrameRate.h"

class UMovieScene;

/** A take's playback range in whole frames of its display rate, as its render job and the render node count them. */
namespace NorvoTakeFrames
{
	/**
	 * The display frame that begins at Tick: the frame the tick lies in, or the next one when the tick is the tick
	 * nearest that frame's start. A take starts on the tick nearest its timecode, so a tick resolution that is not a
	 * whole number of ticks a frame (a take saved with one) puts about half of all takes a fraction of a tick before
	 * their first frame, which rounded down would be the frame before it. Ticks no finer than frames round down.
	 */
	NORVOVIRTUALPRODUCTIONEDITOR_API int32 DisplayFrameAt(int64 Tick, FFrameRate TickResolution, FFrameRate DisplayRate);

	/**
	 * The first display frame of the movie scene's playback range and the frame after its last; false when the range
	 * is open at either end or a rate has no frames of positive length.
	 */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool PlaybackFrames(const UMovieScene& MovieScene, int32& OutFirstFrame, int32& OutEndFrame);

	/** The first display frame of the playback range; false when the range has no start or a rate is unusable. */
	NORVOVIRTUALPRODUCTIONEDITOR_API bool FirstPlaybackFrame(const UMovieScene& MovieScene, int32& OutFirstFrame);
}
