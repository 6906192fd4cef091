/*
 * Evaluates a keyed float curve and adds keys with a chosen interpolation. Times and Values are
 * parallel arrays ordered by time. Outside the keys, Evaluate holds the end values; between them
 * it blends the surrounding pair by the left key's mode.
 */
#include "Channels/MovieSceneFloatChannel.h"

bool FMovieSceneFloatChannel::Evaluate(FFrameTime InTime, float& OutValue) const
{
	// With no keys, only a set default gives a value. Reset clears that default, so a reset
	// channel evaluates to false.
	if (Times.Num() == 0)
	{
		if (bHasDefaultValue)
		{
			OutValue = DefaultValue;
			return true;
		}
		return false;
	}
	const double Time = InTime.AsDecimal();
	if (Time <= (double)Times[0].Value)
	{
		OutValue = Values[0].Value;
		return true;
	}
	const int32 Last = Times.Num() - 1;
	if (Time >= (double)Times[Last].Value)
	{
		OutValue = Values[Last].Value;
		return true;
	}
	int32 Index = 0;
	// Finds the last key at or before the time; the end checks above guarantee a following key
	// exists.
	while (Index + 1 < Times.Num() && (double)Times[Index + 1].Value <= Time)
	{
		++Index;
	}
	const FMovieSceneFloatValue& From = Values[Index];
	const FMovieSceneFloatValue& To = Values[Index + 1];
	const double Span = (double)(Times[Index + 1].Value - Times[Index].Value);
	// Keys at equal times give a zero span, so alpha is 0 and the left value is used. For keys at
	// frames 0 and 100 with values 0 and 10, frame 25 gives alpha 0.25 and a linear value of 2.5.
	const double Alpha = Span > 0.0 ? (Time - (double)Times[Index].Value) / Span : 0.0;
	switch (From.InterpMode)
	{
	case RCIM_Constant:
		OutValue = From.Value;
		break;
	case RCIM_Cubic:
	{
		// Hermite curve through the two keys with their tangents (value change per frame) over the span.
		const double T2 = Alpha * Alpha;
		const double T3 = T2 * Alpha;
		// Tangents are per frame, so scaling them by the span fits them to the 0 to 1 alpha range.
		// With flat tangents, alpha 0.5 gives 5 between values 0 and 10.
		const double LeaveSlope = From.Tangent.LeaveTangent * Span;
		const double ArriveSlope = To.Tangent.ArriveTangent * Span;
		OutValue = (float)((2.0 * T3 - 3.0 * T2 + 1.0) * From.Value + (T3 - 2.0 * T2 + Alpha) * LeaveSlope + (-2.0 * T3 + 3.0 * T2) * To.Value + (T3 - T2) * ArriveSlope);
		break;
	}
	default:
		OutValue = (float)(From.Value + (To.Value - From.Value) * Alpha);
		break;
	}
	return true;
}

int32 FMovieSceneFloatChannel::AddConstantKey(FFrameNumber InTime, float InValue)
{
	FMovieSceneFloatValue Key(InValue);
	Key.InterpMode = RCIM_Constant;
	return GetData().AddKey(InTime, Key);
}

int32 FMovieSceneFloatChannel::AddLinearKey(FFrameNumber InTime, float InValue)
{
	FMovieSceneFloatValue Key(InValue);
	Key.InterpMode = RCIM_Linear;
	return GetData().AddKey(InTime, Key);
}

int32 FMovieSceneFloatChannel::AddCubicKey(FFrameNumber InTime, float InValue, ERichCurveTangentMode TangentMode, const FMovieSceneTangentData& Tangent)
{
	FMovieSceneFloatValue Key(InValue);
	Key.InterpMode = RCIM_Cubic;
	Key.TangentMode = TangentMode;
	Key.Tangent = Tangent;
	return GetData().AddKey(InTime, Key);
}

void FMovieSceneFloatChannel::Reset()
{
	Times.Reset();
	Values.Reset();
	bHasDefaultValue = false;
}
