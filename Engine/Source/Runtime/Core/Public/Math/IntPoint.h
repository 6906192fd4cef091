/*
 * Holds a 2D integer pair with component-wise arithmetic, comparison, hashing and text conversion.
 * Each compound operator changes the point in place, and each binary operator copies *this and
 * applies the matching compound operator, so the two forms cannot drift apart. Indexing treats X
 * and Y as a two-element array that starts at X.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** A point or size in integer coordinates, such as a frame size in pixels. */
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static CORE_API const FIntPoint ZeroValue;
	/** Both components INDEX_NONE: marks "no point". */
	static CORE_API const FIntPoint NoneValue;

	FIntPoint() = default;
	FIntPoint(int32 InX, int32 InY)
		: X(InX)
		, Y(InY)
	{
	}
	explicit FIntPoint(int32 InXY)
		: X(InXY)
		, Y(InXY)
	{
	}
	explicit FIntPoint(EForceInit)
	{
	}

	/* operator() reaches X at index 0 and Y at index 1 by pointer offset with no range check,
	   while operator[] below checks that the index is 0 or 1. */
	const int32& operator()(int32 PointIndex) const { return (&X)[PointIndex]; }
	int32& operator()(int32 PointIndex) { return (&X)[PointIndex]; }
	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return (&X)[Index];
	}
	int32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return (&X)[Index];
	}

	bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	bool operator!=(const FIntPoint& Other) const { return X != Other.X || Y != Other.Y; }

	FIntPoint& operator*=(int32 Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	/* Integer division truncates toward zero, so (7, -7) / 2 gives (3, -3). */
	FIntPoint& operator/=(int32 Divisor)
	{
		X /= Divisor;
		Y /= Divisor;
		return *this;
	}
	FIntPoint& operator+=(const FIntPoint& Other)
	{
		X += Other.X;
		Y += Other.Y;
		return *this;
	}
	FIntPoint& operator*=(const FIntPoint& Other)
	{
		X *= Other.X;
		Y *= Other.Y;
		return *this;
	}
	FIntPoint& operator-=(const FIntPoint& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		return *this;
	}
	FIntPoint& operator/=(const FIntPoint& Other)
	{
		X /= Other.X;
		Y /= Other.Y;
		return *this;
	}

	/* Each binary operator returns a modified copy and leaves *this unchanged. */
	FIntPoint operator*(int32 Scale) const { return FIntPoint(*this) *= Scale; }
	FIntPoint operator/(int32 Divisor) const { return FIntPoint(*this) /= Divisor; }
	FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(*this) += Other; }
	FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(*this) -= Other; }
	FIntPoint operator*(const FIntPoint& Other) const { return FIntPoint(*this) *= Other; }
	FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(*this) /= Other; }

	FIntPoint ComponentMin(const FIntPoint& Other) const { return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)); }
	FIntPoint ComponentMax(const FIntPoint& Other) const { return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)); }
	int32 GetMax() const { return FMath::Max(X, Y); }
	int32 GetMin() const { return FMath::Min(X, Y); }
	/* The squares are summed in int32, then the square root is truncated: (3, 4) gives sqrt(25) =
	   5, and (1, 1) gives sqrt(2) ≈ 1.41, which becomes 1. */
	int32 Size() const { return int32(FMath::Sqrt(float(X * X + Y * Y))); }
	int32 SizeSquared() const { return X * X + Y * Y; }

	/* Rounds each component up rather than truncating, so (10, 3) divided by 4 gives (3, 1), which
	   counts tiles that cover partial rows or columns. */
	static FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor) { return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor)); }
	static FIntPoint DivideAndRoundUp(FIntPoint Lhs, FIntPoint Divisor) { return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor.X), FMath::DivideAndRoundUp(Lhs.Y, Divisor.Y)); }
	/* Rounds each component down, so (10, 3) divided by 4 gives (2, 0). */
	static FIntPoint DivideAndRoundDown(FIntPoint Lhs, int32 Divisor) { return FIntPoint(FMath::DivideAndRoundDown(Lhs.X, Divisor), FMath::DivideAndRoundDown(Lhs.Y, Divisor)); }
	static int32 Num() { return 2; }

	/** "X=%d Y=%d". */
	CORE_API FString ToString() const;
	/** Reads the text of ToString; false (and zero) when X= or Y= is missing. */
	CORE_API bool InitFromString(const FString& InSourceString);

	friend FORCEINLINE uint32 GetTypeHash(const FIntPoint& InPoint)
	{
		return HashCombine(GetTypeHash(InPoint.X), GetTypeHash(InPoint.Y));
	}
};
