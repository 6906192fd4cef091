/*
 * Transforms axis-aligned boxes by transforms and matrices, and reads a four-component vector from
 * text. Each transform variant passes a point mapping to one helper. The helper maps all eight
 * corners and grows a fresh box around them, so the result bounds the transformed box, usually
 * loosely. An invalid box gives an empty box.
 */
#include "Math/Box.h"
#include "Math/Transform.h"
#include "Math/Vector4.h"
#include "MathTextParsing.h"

namespace
{
	template <typename TransformPoint>
	FBox TransformCorners(const FBox& Box, TransformPoint&& Transform)
	{
		if (!Box.IsValid)
		{
			return FBox();
		}
		FBox Result;
		// Bits 0, 1 and 2 of Corner choose Max or Min for X, Y and Z. Corner 5 (binary 101) is
		// (Max.X, Min.Y, Max.Z).
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			const FVector Point((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y, (Corner & 4) ? Box.Max.Z : Box.Min.Z);
			Result += Transform(Point);
		}
		return Result;
	}
}

FBox FBox::TransformBy(const FTransform& M) const
{
	return TransformCorners(*this, [&M](const FVector& Point) { return M.TransformPosition(Point); });
}

FBox FBox::TransformBy(const FMatrix& M) const
{
	return TransformCorners(*this, [&M](const FVector& Point) { return M.TransformPosition(Point); });
}

FBox FBox::InverseTransformBy(const FTransform& M) const
{
	return TransformCorners(*this, [&M](const FVector& Point) { return M.InverseTransformPosition(Point); });
}

bool FVector4::InitFromString(const FString& InSourceString)
{
	using UE::Math::Private::ParseKeyedFloat;
	X = Y = Z = 0.f;
	W = 1.f;
	const bool bSuccessful = ParseKeyedFloat(*InSourceString, TEXT("X="), X) && ParseKeyedFloat(*InSourceString, TEXT("Y="), Y) && ParseKeyedFloat(*InSourceString, TEXT("Z="), Z);
	// W is optional: if it is missing, W stays at 1 and the result still depends only on X, Y and
	// Z.
	ParseKeyedFloat(*InSourceString, TEXT("W="), W);
	return bSuccessful;
}
