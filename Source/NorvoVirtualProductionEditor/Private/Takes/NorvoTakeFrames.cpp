#include "Takes/NorvoTakeFrames.h"

#include "MovieScene.h"

namespace
{
	/** The tick a range starts at: its bound, or the tick after an exclusive one. */
	int64 FirstTickOf(const TRangeBound<FFrameNumber>& Lower)
	{
		return (int64)Lower.GetValue().Value + (Lower.IsExclusive() ? 1 : 0);
	}

	/** Rates a tick can be converted between: frames of a positive length. */
	bool AreUsable(FFrameRate TickResolution, FFrameRate DisplayRate)
	{
		return TickResolution.Numerator > 0 && TickResolution.Denominator > 0 && DisplayRate.Numerator > 0 && DisplayRate.Denominator > 0;
	}

	/** The tick after a range's last: its bound, or the tick after an inclusive one. */
	int64 EndTickOf(const TRangeBound<FFrameNumber>& Upper)
	{
		return (int64)Upper.GetValue().Value + (Upper.IsInclusive() ? 1 : 0);
	}
}

int32 NorvoTakeFrames::DisplayFrameAt(int64 Tick, FFrameRate TickResolution, FFrameRate DisplayRate)
{
	// A bound's next tick may lie one past the int32 ticks: converted as the tick before it plus one tick.
	const int64 Clamped = FMath::Clamp<int64>(Tick, MIN_int32, MAX_int32);
	FFrameTime Time = FFrameRate::TransformTime(FFrameTime(FFrameNumber((int32)Clamped)), TickResolution, DisplayRate);
	if (Tick > Clamped)
	{
		Time = FFrameRate::TransformTime(FFrameTime(FFrameNumber((int32)(Tick - 1))), TickResolution, DisplayRate)
			+ FFrameRate::TransformTime(FFrameTime(1), TickResolution, DisplayRate);
	}
	const double TicksPerFrame = TickResolution.AsDecimal() / DisplayRate.AsDecimal();
	const double SubFrame = Time.GetSubFrame();
	// Half a tick, in frames: the tick nearest a frame's start lies within it.
	if (TicksPerFrame > 1.0 && SubFrame > 0.0 && (1.0 - SubFrame) * TicksPerFrame < 0.5 && Time.FrameNumber.Value < MAX_int32)
	{
		return Time.FrameNumber.Value + 1;
	}
	return Time.FrameNumber.Value;
}

bool NorvoTakeFrames::FirstPlaybackFrame(const UMovieScene& MovieScene, int32& OutFirstFrame)
{
	const TRange<FFrameNumber> Range = MovieScene.GetPlaybackRange();
	if (!Range.GetLowerBound().IsClosed() || !AreUsable(MovieScene.GetTickResolution(), MovieScene.GetDisplayRate()))
	{
		return false;
	}
	OutFirstFrame = DisplayFrameAt(FirstTickOf(Range.GetLowerBound()), MovieScene.GetTickResolution(), MovieScene.GetDisplayRate());
	return true;
}

bool NorvoTakeFrames::PlaybackFrames(const UMovieScene& MovieScene, int32& OutFirstFrame, int32& OutEndFrame)
{
	const TRange<FFrameNumber> Range = MovieScene.GetPlaybackRange();
	if (!Range.GetUpperBound().IsClosed() || !FirstPlaybackFrame(MovieScene, OutFirstFrame))
	{
		return false;
	}
	OutEndFrame = DisplayFrameAt(EndTickOf(Range.GetUpperBound()), MovieScene.GetTickResolution(), MovieScene.GetDisplayRate());
	return true;
}
