#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"

/**
 * A widget's colour: one given outright, or the foreground colour its parent passes down (the default). The stand-in
 * has no parents that pass colours down: an unspecified colour reads as white.
 */
struct SLATECORE_API FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor)
		: SpecifiedColor(InColor)
		, bSpecified(true)
	{
	}

	static FSlateColor UseForeground() { return FSlateColor(); }

	bool IsColorSpecified() const { return bSpecified; }
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }

	bool operator==(const FSlateColor& Other) const { return bSpecified == Other.bSpecified && (!bSpecified || SpecifiedColor == Other.SpecifiedColor); }
	bool operator!=(const FSlateColor& Other) const { return !(*this == Other); }

private:
	FLinearColor SpecifiedColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
	bool bSpecified = false;
};
