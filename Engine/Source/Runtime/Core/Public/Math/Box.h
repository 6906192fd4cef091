/*
 * An axis-aligned 3-D box that grows by adding points or other boxes, with queries for center,
 * extent, containment, overlap and distance. IsValid records whether the box holds anything:
 * adding to an invalid box replaces Min and Max instead of widening them, so whatever the corners
 * held before never leaks into the result.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Vector.h"

struct FTransform;
struct FMatrix;

/** An axis-aligned box. A default box is empty (not valid) until a point or box is added to it. */
struct FBox
{
	FVector Min;
	FVector Max;
	/* Zero until a point, a valid box or the Min/Max constructor sets it; the EForceInit
	   constructor also leaves it zero. */
	uint8 IsValid = 0;

	FBox() = default;
	explicit FBox(EForceInit)
	{
	}
	FBox(const FVector& InMin, const FVector& InMax)
		: Min(InMin)
		, Max(InMax)
		, IsValid(1)
	{
	}
	/* Starts invalid, so the first point sets both corners; with Count 0 the box stays invalid. */
	FBox(const FVector* Points, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			*this += Points[Index];
		}
	}
	explicit FBox(const TArray<FVector>& Points)
		: FBox(Points.GetData(), Points.Num())
	{
	}

	bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max && IsValid == Other.IsValid; }
	bool operator!=(const FBox& Other) const { return !(*this == Other); }
	/* Unlike ==, ignores IsValid and lets each coordinate differ by up to Tolerance. */
	bool Equals(const FBox& Other, float Tolerance = KINDA_SMALL_NUMBER) const { return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance); }

	FBox& operator+=(const FVector& Other)
	{
		if (IsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}
	FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	/* An invalid Other leaves this box unchanged; a valid Other added to an invalid box is copied
	   whole. */
	FBox& operator+=(const FBox& Other)
	{
		if (IsValid && Other.IsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }

	void Init()
	{
		Min = Max = FVector::ZeroVector;
		IsValid = 0;
	}
	FVector GetCenter() const { return FVector((Min + Max) * 0.5f); }
	FVector GetExtent() const { return (Max - Min) * 0.5f; }
	FVector GetSize() const { return Max - Min; }
	float GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		Extents = GetExtent();
		Center = Min + Extents;
	}
	/* ExpandBy, ShiftBy and MoveTo go through the Min/Max constructor, so they return a valid box
	   even from an invalid one. */
	FBox ExpandBy(float W) const { return FBox(Min - FVector(W, W, W), Max + FVector(W, W, W)); }
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
	FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	FBox MoveTo(const FVector& Destination) const
	{
		const FVector Offset = Destination - GetCenter();
		return FBox(Min + Offset, Max + Offset);
	}
	/* Strict: a point on a face is outside; IsInsideOrOn counts it as inside. */
	bool IsInside(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z; }
	bool IsInsideOrOn(const FVector& In) const { return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z; }
	/* Testing the two corners suffices for an axis-aligned box, since every other corner lies
	   between them on each axis. */
	bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	bool Intersect(const FBox& Other) const
	{
		/* Touching faces count as intersecting, because only strict separation on some axis
		   returns false; IsValid is not checked. */
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y || Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
	}
	/** The overlap of two boxes; an empty box when they do not meet. */
	FBox Overlap(const FBox& Other) const
	{
		if (!Intersect(Other))
		{
			return FBox();
		}
		/* Example: (0,0,0)-(2,2,2) and (1,1,1)-(3,3,3) give (1,1,1)-(2,2,2). */
		return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
	}
	FVector GetClosestPointTo(const FVector& Point) const
	{
		/* Clamping each axis gives the nearest point; a point inside returns itself, so
		   ComputeSquaredDistanceToPoint gives 0 for it. */
		return FVector(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y), FMath::Clamp(Point.Z, Min.Z, Max.Z));
	}
	float ComputeSquaredDistanceToPoint(const FVector& Point) const { return FVector::DistSquared(Point, GetClosestPointTo(Point)); }
	/** The box around all eight corners moved by the transform. */
	CORE_API FBox TransformBy(const FTransform& M) const;
	CORE_API FBox TransformBy(const FMatrix& M) const;
	CORE_API FBox InverseTransformBy(const FTransform& M) const;

	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	/** "IsValid=%s, Min=(%s), Max=(%s)". */
	FString ToString() const
	{
		return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), IsValid ? TEXT("true") : TEXT("false"), *Min.ToString(), *Max.ToString());
	}

	friend FORCEINLINE uint32 GetTypeHash(const FBox& Box)
	{
		/* IsValid is mixed in so an empty box hashes apart from a valid one with the same corners. */
		return HashCombine(HashCombine(GetTypeHash(Box.Min), GetTypeHash(Box.Max)), Box.IsValid);
	}
};
