#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

/** Space around a widget inside its slot: left, top, right and bottom, in slate units. */
struct FMargin
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	FMargin() = default;
	/** The same space on all four sides. */
	FMargin(float UniformMargin)
		: Left(UniformMargin)
		, Top(UniformMargin)
		, Right(UniformMargin)
		, Bottom(UniformMargin)
	{
	}
	/** Horizontal space left and right, vertical space top and bottom. */
	FMargin(float Horizontal, float Vertical)
		: Left(Horizontal)
		, Top(Vertical)
		, Right(Horizontal)
		, Bottom(Vertical)
	{
	}
	FMargin(const FVector2D& InVector)
		: Left(InVector.X)
		, Top(InVector.Y)
		, Right(InVector.X)
		, Bottom(InVector.Y)
	{
	}
	FMargin(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft)
		, Top(InTop)
		, Right(InRight)
		, Bottom(InBottom)
	{
	}

	FMargin operator+(const FMargin& Other) const { return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom); }
	FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	bool operator==(const FMargin& Other) const { return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom; }
	bool operator!=(const FMargin& Other) const { return !(*this == Other); }

	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	float GetTotalSpaceAlong(EOrientation Orientation) const { return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom; }
	FString ToString() const { return FString::Printf(TEXT("(Left=%g, Top=%g, Right=%g, Bottom=%g)"), Left, Top, Right, Bottom); }
};
