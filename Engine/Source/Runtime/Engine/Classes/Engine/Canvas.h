#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class FTextureRenderTarget2DResource;
class UTexture;

/**
 * Draws 2D items into a target (a render target, through UKismetRenderingLibrary's begin and end of drawing). The
 * stand-in draws textured rectangles into the target's pixels: a render target is sampled (nearest texel), any other
 * texture, or none, counts as white; items are drawn unrotated.
 */
UCLASS(Transient, BlueprintType)
class ENGINE_API UCanvas : public UObject
{
	GENERATED_BODY()

public:
	/** The origin of drawing, in pixels. */
	UPROPERTY()
	float OrgX = 0.f;
	UPROPERTY()
	float OrgY = 0.f;

	/** Where drawing is clipped, in pixels from the origin. */
	UPROPERTY()
	float ClipX = 0.f;
	UPROPERTY()
	float ClipY = 0.f;

	/** The target's size in pixels. */
	UPROPERTY()
	int32 SizeX = 0;
	UPROPERTY()
	int32 SizeY = 0;

	/**
	 * Draws the part of RenderTexture between CoordinatePosition and CoordinatePosition + CoordinateSize (0 to 1) into
	 * the rectangle at ScreenPosition of ScreenSize pixels, tinted by RenderColor and mixed by BlendMode.
	 */
	UFUNCTION(BlueprintCallable, Category = Canvas, meta = (DisplayName = "Draw Texture"))
	void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize, FVector2D CoordinatePosition, FVector2D CoordinateSize = FVector2D(1.f, 1.f), FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f), EBlendMode BlendMode = BLEND_Translucent, float Rotation = 0.f, FVector2D PivotPoint = FVector2D(0.5f, 0.5f));

	/** Starts drawing into the pixels of a render target; the rendering library calls it. */
	STANDIN_TEST_HOOK void StandInBeginDraw(FTextureRenderTarget2DResource* InTarget);
	STANDIN_TEST_HOOK void StandInEndDraw();

private:
	FTextureRenderTarget2DResource* Target = nullptr;
};
