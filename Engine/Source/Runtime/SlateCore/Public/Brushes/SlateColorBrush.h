#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

/** A brush that fills its area with one colour. */
struct SLATECORE_API FSlateColorBrush : public FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		TintColor = InColor;
		DrawAs = ESlateBrushDrawType::Image;
		ImageType = ESlateBrushImageType::NoImage;
	}
};
