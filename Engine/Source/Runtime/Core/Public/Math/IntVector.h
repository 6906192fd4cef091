/*
 * Holds a 3D integer triple with component-wise arithmetic, comparison, hashing and text
 * conversion. As in FIntPoint, each binary operator copies *this and applies the matching compound
 * operator. Every indexer maps 0, 1 and 2 to X, Y and Z by pointer offset from X.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** A vector in integer coordinates. */
struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static CORE_API const FIntVector ZeroValue;
	static CORE_API const FIntVector NoneValue;

	FIntVector() = default;
	FIntVector(int32 InX, int32 InY, int32 InZ)
		: X(InX)
		, Y(InY)
		, Z(InZ)
	{
	}
	explicit FIntVector(int32 InValue)
		: X(InValue)
		, Y(InValue)
		, Z(InValue)
	{
	}
	explicit FIntVector(EForceInit)
	{
	}

	const int32& operator()(int32 ComponentIndex) const { return (&X)[ComponentIndex]; }
	int32& operator()(int32 ComponentIndex) { return (&X)[ComponentIndex]; }
	/* Unlike FIntPoint::operator[], this indexer has no range check. */
	const int32& operator[](int32 ComponentIndex) const { return (&X)[ComponentIndex]; }
	int32& operator[](int32 ComponentIndex) { return (&X)[ComponentIndex]; }

	bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	FIntVector& operator*=(int32 Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	/* Each component is divided with truncation toward zero, so (5, -5, 3) / 2 gives (2, -2, 1). */
	FIntVector& operator/=(int32 Divisor)
	{
		X /= Divisor;
		Y /= Divisor;
		Z /= Divisor;
		return *this;
	}
	FIntVector& operator+=(const FIntVector& Other)
	{
		X += Other.X;
		Y += Other.Y;
		Z += Other.Z;
		return *this;
	}
	FIntVector& operator-=(const FIntVector& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		Z -= Other.Z;
		return *this;
	}

	FIntVector operator*(int32 Scale) const { return FIntVector(*this) *= Scale; }
	FIntVector operator/(int32 Divisor) const { return FIntVector(*this) /= Divisor; }
	FIntVector operator+(const FIntVector& Other) const { return FIntVector(*this) += Other; }
	FIntVector operator-(const FIntVector& Other) const { return FIntVector(*this) -= Other; }

	/* Compares against the shared static ZeroValue, not against literal zeros. */
	bool IsZero() const { return *this == ZeroValue; }
	int32 GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	int32 GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	/* The squares are summed in int32, then the square root is truncated: (1, 2, 2) gives sqrt(9)
	   = 3, and (1, 1, 1) gives sqrt(3) ≈ 1.73, which becomes 1. */
	int32 Size() const { return int32(FMath::Sqrt(float(X * X + Y * Y + Z * Z))); }
	static int32 Num() { return 3; }

	/** "X=%d Y=%d Z=%d". */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FIntVector& Vector)
	{
		/* Combines X with Y first, then folds in Z, so the result depends on the order of the
		   components. */
		return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
	}
};
