#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/** A repeatable stream of pseudo-random numbers: the same seed gives the same numbers on every run. */
struct FRandomStream
{
	FRandomStream()
		: InitialSeed(0)
		, Seed(0)
	{
	}
	FRandomStream(int32 InSeed) { Initialize(InSeed); }

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = uint32(InSeed);
	}
	void Reset() const { Seed = uint32(InitialSeed); }
	int32 GetInitialSeed() const { return InitialSeed; }
	int32 GetCurrentSeed() const { return int32(Seed); }
	/** Seeds from the process-wide generator. */
	void GenerateNewSeed() { Initialize(FMath::Rand()); }

	/** Uniform in [0, 1). */
	float GetFraction() const
	{
		MutateSeed();
		// The top 23 bits of the seed become the mantissa of a float in [1, 2).
		union
		{
			float F;
			uint32 I;
		} Result;
		Result.I = 0x3F800000U | (Seed >> 9);
		return Result.F - 1.0f;
	}
	float FRand() const { return GetFraction(); }
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	FVector GetUnitVector() const
	{
		FVector Result;
		float L;
		do
		{
			Result.X = GetFraction() * 2.f - 1.f;
			Result.Y = GetFraction() * 2.f - 1.f;
			Result.Z = GetFraction() * 2.f - 1.f;
			L = Result.SizeSquared();
		} while (L > 1.f || L < KINDA_SMALL_NUMBER);
		return Result.GetUnsafeNormal();
	}
	FVector VRand() const { return GetUnitVector(); }
	/** Uniform integer in [0, A), or 0 when A is not positive. */
	int32 RandHelper(int32 A) const { return ((A > 0) ? FMath::TruncToInt(GetFraction() * float(A)) : 0); }
	/** Uniform integer in [Min, Max], both included. */
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int32 Range = (Max - Min) + 1;
		return Min + RandHelper(Range);
	}
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * FRand(); }

	FString ToString() const { return FString::Printf(TEXT("FRandomStream(InitialSeed=%i, Seed=%u)"), InitialSeed, Seed); }

private:
	void MutateSeed() const { Seed = (Seed * 196314165U) + 907633515U; }

	int32 InitialSeed;
	mutable uint32 Seed;
};
