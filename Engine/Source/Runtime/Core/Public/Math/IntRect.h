/*
 * Describes a half-open integer rectangle by two corner points. It provides size queries, point
 * and overlap tests, and in-place clipping, union and inflation. Width and Height are plain
 * differences, so they go negative when Min passes Max. Of the members shown, only Clip forces Max
 * back to at least Min.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Containers/UnrealString.h"

/** A rectangle in integer coordinates: Min is inside, Max is one past the last column and row. */
struct FIntRect
{
	FIntPoint Min;
	FIntPoint Max;

	FIntRect() = default;
	FIntRect(int32 X0, int32 Y0, int32 X1, int32 Y1)
		: Min(X0, Y0)
		, Max(X1, Y1)
	{
	}
	FIntRect(FIntPoint InMin, FIntPoint InMax)
		: Min(InMin)
		, Max(InMax)
	{
	}

	bool operator==(const FIntRect& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const FIntRect& Other) const { return !(*this == Other); }
	FIntRect operator+(const FIntRect& Other) const { return FIntRect(Min + Other.Min, Max + Other.Max); }
	FIntRect operator-(const FIntRect& Other) const { return FIntRect(Min - Other.Min, Max - Other.Max); }
	FIntRect operator*(int32 Scale) const { return FIntRect(Min * Scale, Max * Scale); }
	FIntRect& operator+=(const FIntPoint& Point)
	{
		Min += Point;
		Max += Point;
		return *this;
	}
	FIntRect& operator-=(const FIntPoint& Point)
	{
		Min -= Point;
		Max -= Point;
		return *this;
	}

	int32 Width() const { return Max.X - Min.X; }
	int32 Height() const { return Max.Y - Min.Y; }
	int32 Area() const { return Width() * Height(); }
	FIntPoint Size() const { return FIntPoint(Width(), Height()); }
	/* Integer division truncates the midpoint: Min (0, 0) and Max (5, 3) give (2, 1). */
	FIntPoint Center() const { return FIntPoint((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2); }
	/* Both extents must be zero for a true result, so a 0x10 rectangle is not empty even though
	   its Area is 0. */
	bool IsEmpty() const { return Width() == 0 && Height() == 0; }
	/** True when the point is inside: Min included, Max excluded. */
	bool Contains(FIntPoint Point) const { return Point.X >= Min.X && Point.X < Max.X && Point.Y >= Min.Y && Point.Y < Max.Y; }
	/* The strict comparisons follow the half-open rule: rectangles that only share an edge, such
	   as Max.X == Other.Min.X, do not intersect. */
	bool Intersect(const FIntRect& Other) const { return Other.Min.X < Max.X && Other.Max.X > Min.X && Other.Min.Y < Max.Y && Other.Max.Y > Min.Y; }
	/* The first four steps keep the overlap of the two bounds. The last two raise Max to Min when
	   the rectangles are disjoint, so the result has zero size instead of a negative one. For
	   example, (0, 0, 4, 4) clipped by (6, 0, 8, 4) gives Min.X 6 and Max.X 4, and Max.X is then
	   raised to 6. */
	void Clip(const FIntRect& Other)
	{
		Min.X = FMath::Max(Min.X, Other.Min.X);
		Min.Y = FMath::Max(Min.Y, Other.Min.Y);
		Max.X = FMath::Min(Max.X, Other.Max.X);
		Max.Y = FMath::Min(Max.Y, Other.Max.Y);
		Max.X = FMath::Max(Min.X, Max.X);
		Max.Y = FMath::Max(Min.Y, Max.Y);
	}
	/* Grows to the bounding box of both rectangles, and this includes the corners of an empty
	   Other. */
	void Union(const FIntRect& Other)
	{
		Min.X = FMath::Min(Min.X, Other.Min.X);
		Min.Y = FMath::Min(Min.Y, Other.Min.Y);
		Max.X = FMath::Max(Max.X, Other.Max.X);
		Max.Y = FMath::Max(Max.Y, Other.Max.Y);
	}
	/* Moves every edge outward by Amount, so each side grows by 2 * Amount. A negative Amount
	   shrinks the rectangle and can make Width negative. */
	void InflateRect(int32 Amount)
	{
		Min.X -= Amount;
		Min.Y -= Amount;
		Max.X += Amount;
		Max.Y += Amount;
	}

	/** "Min=(X=%d Y=%d) Max=(X=%d Y=%d)". */
	FString ToString() const { return FString::Printf(TEXT("Min=(%s) Max=(%s)"), *Min.ToString(), *Max.ToString()); }

	friend FORCEINLINE uint32 GetTypeHash(const FIntRect& Rect)
	{
		return HashCombine(GetTypeHash(Rect.Min), GetTypeHash(Rect.Max));
	}
};
