#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/FrameNumber.h"
#include "Templates/TypeHash.h"
#include <type_traits>

/**
 * A time in frames: a whole frame number plus a sub-frame in [0, 1). Negative times keep a positive sub-frame:
 * -1.25 frames is frame -2, sub-frame 0.75.
 */
struct FFrameTime
{
	/** The largest float below 1: the biggest sub-frame a time can carry. */
	static constexpr float MaxSubframe = 0x1.fffffep-1f;

	FFrameNumber FrameNumber;

	FFrameTime()
		: SubFrame(0.f)
	{
	}
	/** From a whole number of frames; implicit, as in the engine. */
	template <typename T, std::enable_if_t<std::is_integral<T>::value, int> = 0>
	FFrameTime(T InFrameNumber)
		: FrameNumber((int32)InFrameNumber)
		, SubFrame(0.f)
	{
	}
	FFrameTime(FFrameNumber InFrameNumber)
		: FrameNumber(InFrameNumber)
		, SubFrame(0.f)
	{
	}
	/** The sub-frame is clamped into [0, 1). */
	FFrameTime(FFrameNumber InFrameNumber, float InSubFrame)
		: FrameNumber(InFrameNumber)
		, SubFrame(FMath::Clamp(InSubFrame, 0.f, MaxSubframe))
	{
	}

	FFrameTime& operator=(FFrameNumber InFrameNumber)
	{
		FrameNumber = InFrameNumber;
		SubFrame = 0.f;
		return *this;
	}

	FFrameNumber GetFrame() const { return FrameNumber; }
	float GetSubFrame() const { return SubFrame; }
	FFrameNumber FloorToFrame() const { return FrameNumber; }
	FFrameNumber CeilToFrame() const { return SubFrame == 0.f ? FrameNumber : FrameNumber + 1; }
	/** Halves round up: frame 3.5 rounds to 4, frame -3.5 (frame -4, sub-frame 0.5) to -3. */
	FFrameNumber RoundToFrame() const { return SubFrame < .5f ? FrameNumber : FrameNumber + 1; }
	double AsDecimal() const { return double(FrameNumber.Value) + SubFrame; }

	static FFrameTime FromDecimal(double InDecimalFrame)
	{
		const double Floored = FMath::FloorToDouble(InDecimalFrame);
		const int32 NewFrame = static_cast<int32>(FMath::Clamp(Floored, (double)MIN_int32, (double)MAX_int32));
		// Rounding of the difference may give exactly 1: keep the sub-frame below it.
		float NewSubFrame = (float)(InDecimalFrame - Floored);
		if (NewSubFrame > 0.f)
		{
			NewSubFrame = FMath::Min(NewSubFrame, MaxSubframe);
		}
		return FFrameTime(NewFrame, NewSubFrame);
	}

	FFrameTime& operator+=(FFrameTime RHS)
	{
		*this = *this + RHS;
		return *this;
	}
	FFrameTime& operator-=(FFrameTime RHS)
	{
		*this = *this - RHS;
		return *this;
	}
	FFrameTime& operator%=(FFrameTime RHS)
	{
		*this = *this % RHS;
		return *this;
	}

	friend bool operator==(FFrameTime A, FFrameTime B) { return A.FrameNumber == B.FrameNumber && A.SubFrame == B.SubFrame; }
	friend bool operator!=(FFrameTime A, FFrameTime B) { return A.FrameNumber != B.FrameNumber || A.SubFrame != B.SubFrame; }
	friend bool operator>(FFrameTime A, FFrameTime B) { return (A.FrameNumber > B.FrameNumber) || (A.FrameNumber == B.FrameNumber && A.SubFrame > B.SubFrame); }
	friend bool operator>=(FFrameTime A, FFrameTime B) { return (A.FrameNumber > B.FrameNumber) || (A.FrameNumber == B.FrameNumber && A.SubFrame >= B.SubFrame); }
	friend bool operator<(FFrameTime A, FFrameTime B) { return (A.FrameNumber < B.FrameNumber) || (A.FrameNumber == B.FrameNumber && A.SubFrame < B.SubFrame); }
	friend bool operator<=(FFrameTime A, FFrameTime B) { return (A.FrameNumber < B.FrameNumber) || (A.FrameNumber == B.FrameNumber && A.SubFrame <= B.SubFrame); }

	friend FFrameTime operator+(FFrameTime A, FFrameTime B)
	{
		const float SubFrameSum = A.SubFrame + B.SubFrame;
		const int32 NewFrame = A.FrameNumber.Value + B.FrameNumber.Value + FMath::FloorToInt(SubFrameSum);
		return FFrameTime(NewFrame, FMath::Frac(SubFrameSum));
	}
	friend FFrameTime operator-(FFrameTime A, FFrameTime B)
	{
		// The sub-frame stays in [0, 1): a negative difference borrows a whole frame.
		const float SubFrameDifference = A.SubFrame - B.SubFrame;
		const int32 NewFrame = A.FrameNumber.Value - B.FrameNumber.Value + FMath::FloorToInt(SubFrameDifference);
		return FFrameTime(NewFrame, SubFrameDifference - FMath::FloorToFloat(SubFrameDifference));
	}
	friend FFrameTime operator%(FFrameTime A, FFrameTime B)
	{
		check(B.FrameNumber.Value != 0 || B.SubFrame != 0.f);
		if (A.SubFrame == 0.f && B.SubFrame == 0.f)
		{
			return FFrameTime(A.FrameNumber % B.FrameNumber);
		}
		FFrameTime Result = A;
		while (Result >= B)
		{
			Result = Result - B;
		}
		return Result;
	}
	friend FFrameTime operator-(FFrameTime A)
	{
		return A.SubFrame == 0.f ? FFrameTime(-A.FrameNumber) : FFrameTime(-A.FrameNumber - 1, 1.f - A.SubFrame);
	}
	friend FFrameTime operator*(FFrameTime A, double Scalar) { return FFrameTime::FromDecimal(A.AsDecimal() * Scalar); }
	friend FFrameTime operator/(FFrameTime A, double Scalar) { return FFrameTime::FromDecimal(A.AsDecimal() / Scalar); }

	friend FORCEINLINE uint32 GetTypeHash(FFrameTime InTime)
	{
		return HashCombine(GetTypeHash(InTime.FrameNumber), GetTypeHash(InTime.SubFrame));
	}

private:
	/** Kept private, as in the engine, so that it always stays in [0, 1); read it with GetSubFrame. */
	float SubFrame;
};
