#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

/** How a brush is drawn. */
namespace ESlateBrushDrawType
{
	enum Type
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

/** Whether and how an image repeats to fill its area. */
namespace ESlateBrushTileType
{
	enum Type
	{
		NoTile,
		Horizontal,
		Vertical,
		Both,
	};
}

/** What kind of image a brush holds. */
namespace ESlateBrushImageType
{
	enum Type
	{
		NoImage,
		FullColor,
		Linear,
	};
}

/** An image or box a widget draws: its resource (an image file or a texture) and its size. */
struct SLATECORE_API FSlateBrush
{
	FSlateBrush() = default;

	FVector2D ImageSize = FVector2D(32.f, 32.f);
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	FLinearColor TintColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
	ESlateBrushTileType::Type Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType::Type ImageType = ESlateBrushImageType::NoImage;

	const FName GetResourceName() const { return ResourceName; }
	void SetResourceName(FName InResourceName) { ResourceName = InResourceName; }
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

	bool operator==(const FSlateBrush& Other) const { return ResourceName == Other.ResourceName && ResourceObject == Other.ResourceObject && ImageSize == Other.ImageSize && DrawAs == Other.DrawAs; }

protected:
	FName ResourceName;
	UObject* ResourceObject = nullptr;
};
