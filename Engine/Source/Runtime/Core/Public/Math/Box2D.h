/*
 * A 2-D axis-aligned rectangle with the same grow-by-adding rule as the 3-D box: bIsValid stays
 * false until a point or rectangle is added or the Min/Max constructor runs, and adding to an
 * invalid rectangle replaces its corners.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Vector2D.h"

/** An axis-aligned rectangle in 2-D. A default box is empty (not valid) until a point or box is added to it. */
struct FBox2D
{
	FVector2D Min;
	FVector2D Max;
	bool bIsValid = false;

	FBox2D() = default;
	explicit FBox2D(EForceInit)
	{
	}
	FBox2D(const FVector2D& InMin, const FVector2D& InMax)
		: Min(InMin)
		, Max(InMax)
		, bIsValid(true)
	{
	}

	bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max && bIsValid == Other.bIsValid; }
	bool operator!=(const FBox2D& Other) const { return !(*this == Other); }
	FBox2D& operator+=(const FVector2D& Other)
	{
		if (bIsValid)
		{
			Min = FVector2D::Min(Min, Other);
			Max = FVector2D::Max(Max, Other);
		}
		else
		{
			Min = Max = Other;
			bIsValid = true;
		}
		return *this;
	}
	FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
	/* Adding an invalid rectangle changes nothing; adding a valid one to an invalid rectangle
	   copies it whole. */
	FBox2D& operator+=(const FBox2D& Other)
	{
		if (bIsValid && Other.bIsValid)
		{
			Min = FVector2D::Min(Min, Other.Min);
			Max = FVector2D::Max(Max, Other.Max);
		}
		else if (Other.bIsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

	void Init()
	{
		Min = Max = FVector2D::ZeroVector;
		bIsValid = false;
	}
	/* Example: (0,0)-(4,2) gives center (2,1) and extent (2,1). */
	FVector2D GetCenter() const { return FVector2D((Min + Max) * 0.5f); }
	FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
	FVector2D GetSize() const { return Max - Min; }
	float GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	/* Strict: a point on an edge is outside. */
	bool IsInside(const FVector2D& TestPoint) const { return TestPoint.X > Min.X && TestPoint.X < Max.X && TestPoint.Y > Min.Y && TestPoint.Y < Max.Y; }
	/* Shared edges count as intersecting; bIsValid is not consulted. */
	bool Intersect(const FBox2D& Other) const { return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y); }
	/* Always returns a valid rectangle, even from an invalid one. */
	FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }
	FVector2D GetClosestPointTo(const FVector2D& Point) const
	{
		/* Clamps each axis: (5,-1) against (0,0)-(2,2) gives (2,0). */
		return FVector2D(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y));
	}

	/** "bIsValid=%s, Min=(%s), Max=(%s)". */
	FString ToString() const
	{
		return FString::Printf(TEXT("bIsValid=%s, Min=(%s), Max=(%s)"), bIsValid ? TEXT("true") : TEXT("false"), *Min.ToString(), *Max.ToString());
	}
};
