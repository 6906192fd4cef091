/*
 * FFrameNumber holds one int32 frame index and gives it integer arithmetic, comparison and
 * hashing, so frame numbers work like plain integers. It does not store its rate, so the caller
 * must keep frame numbers of different rates apart.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

/** A whole frame number at some frame rate that the holder knows. */
struct FFrameNumber
{
	/* The frame index may be negative; a default-constructed frame number is frame 0. */
	int32 Value = 0;

	FFrameNumber() = default;
	/** Implicit, as in the engine, so frame numbers and plain integers mix freely. */
	constexpr FFrameNumber(int32 InValue)
		: Value(InValue)
	{
	}

	FFrameNumber& operator+=(FFrameNumber RHS)
	{
		Value += RHS.Value;
		return *this;
	}
	FFrameNumber& operator-=(FFrameNumber RHS)
	{
		Value -= RHS.Value;
		return *this;
	}
	/* This is C++ integer remainder, so the sign follows the left side: Value -7 with RHS 3 leaves
	   -1. */
	FFrameNumber& operator%=(FFrameNumber RHS)
	{
		Value %= RHS.Value;
		return *this;
	}
	FFrameNumber& operator++()
	{
		++Value;
		return *this;
	}
	FFrameNumber& operator--()
	{
		--Value;
		return *this;
	}
	/* Postfix form: it returns a copy taken before the step, so Value 4 returns 4 and leaves 5. */
	FFrameNumber operator++(int32)
	{
		FFrameNumber Ret = *this;
		++Value;
		return Ret;
	}
	FFrameNumber operator--(int32)
	{
		FFrameNumber Ret = *this;
		--Value;
		return Ret;
	}

	friend bool operator==(FFrameNumber A, FFrameNumber B) { return A.Value == B.Value; }
	friend bool operator!=(FFrameNumber A, FFrameNumber B) { return A.Value != B.Value; }
	/* Comparisons look only at Value, so frame 10 at one rate and frame 10 at another compare
	   equal. */
	friend bool operator<(FFrameNumber A, FFrameNumber B) { return A.Value < B.Value; }
	friend bool operator>(FFrameNumber A, FFrameNumber B) { return A.Value > B.Value; }
	friend bool operator<=(FFrameNumber A, FFrameNumber B) { return A.Value <= B.Value; }
	friend bool operator>=(FFrameNumber A, FFrameNumber B) { return A.Value >= B.Value; }

	friend FFrameNumber operator+(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value + B.Value); }
	friend FFrameNumber operator-(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value - B.Value); }
	friend FFrameNumber operator%(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value % B.Value); }
	friend FFrameNumber operator-(FFrameNumber A) { return FFrameNumber(-A.Value); }
	/** Scaled and rounded down. */
	friend FFrameNumber operator*(FFrameNumber A, float Scalar) { return FFrameNumber(static_cast<int32>(FMath::Clamp(FMath::FloorToDouble(double(A.Value) * Scalar), (double)MIN_int32, (double)MAX_int32))); }
	/** Divided and rounded down. */
	friend FFrameNumber operator/(FFrameNumber A, float Scalar) { return FFrameNumber(static_cast<int32>(FMath::Clamp(FMath::FloorToDouble(double(A.Value) / Scalar), (double)MIN_int32, (double)MAX_int32))); }

	/* The hash is Value converted to uint32, so frame -1 hashes to 0xFFFFFFFF. */
	friend FORCEINLINE uint32 GetTypeHash(FFrameNumber A)
	{
		return A.Value;
	}
};
