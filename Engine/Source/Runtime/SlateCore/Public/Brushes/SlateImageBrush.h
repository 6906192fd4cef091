/*
 * Sets up a brush that draws an image resource, untiled and in full colour, at a given size and
 * tint. The tint defaults to opaque white. The string and TCHAR constructors turn the name into an
 * FName and forward to the first constructor.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

/** A brush drawn from an image file. */
struct SLATECORE_API FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(const FName& InImageName, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f))
	{
		ResourceName = InImageName;
		ImageSize = InImageSize;
		TintColor = InTint;
		DrawAs = ESlateBrushDrawType::Image;
		Tiling = ESlateBrushTileType::NoTile;
		ImageType = ESlateBrushImageType::FullColor;
	}
	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f))
		: FSlateImageBrush(FName(*InImageName), InImageSize, InTint)
	{
	}
	FSlateImageBrush(const TCHAR* InImageName, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f))
		: FSlateImageBrush(FName(InImageName), InImageSize, InTint)
	{
	}
};
