/*
 * Shifts a frame time by a whole-frame offset, keeping its subframe, and wraps the frame number
 * only when the rollover modulus is set and positive.
 */
#include "TimeSynchronizationSource.h"

FFrameTime UTimeSynchronizationSource::AddOffsetWithRolloverModulus(const FFrameTime& FrameTime, int32 Offset, const TOptional<FFrameTime>& RolloverModulus)
{
	FFrameTime Result = FrameTime;
	Result.FrameNumber = FFrameNumber(FrameTime.FrameNumber.Value + Offset);
	if (RolloverModulus.IsSet() && RolloverModulus.GetValue().FrameNumber.Value > 0)
	{
		const int32 Modulus = RolloverModulus.GetValue().FrameNumber.Value;
		int32 Frame = Result.FrameNumber.Value % Modulus;
		// C++ keeps the dividend's sign, so frame 5 with offset -7 and modulus 100 gives -2, which
		// is lifted to 98.
		if (Frame < 0)
		{
			Frame += Modulus;
		}
		Result.FrameNumber = FFrameNumber(Frame);
	}
	return Result;
}
