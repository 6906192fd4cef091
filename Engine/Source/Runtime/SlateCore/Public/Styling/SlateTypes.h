#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

/**
 * How a text block draws its text. The stand-in has no fonts: a style keeps the name of its typeface, its size and
 * its colour so that widgets can be given one and asked which they have.
 */
struct SLATECORE_API FTextBlockStyle
{
	FName FontTypeface = FName(TEXT("Regular"));
	int32 FontSize = 9;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset = FVector2D::ZeroVector;

	FTextBlockStyle& SetFontSize(int32 InSize)
	{
		FontSize = InSize;
		return *this;
	}
	FTextBlockStyle& SetColorAndOpacity(const FLinearColor& InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		return *this;
	}

	/** The style text blocks use when given none. */
	static const FTextBlockStyle& GetDefault();
};
