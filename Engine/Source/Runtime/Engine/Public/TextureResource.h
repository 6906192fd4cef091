#pragma once

#include "CoreMinimal.h"
#include "UnrealClient.h"

/** The resource of a render target. */
class ENGINE_API FTextureRenderTargetResource : public FRenderTarget
{
public:
	/** Sets every pixel to Color. */
	virtual void ClearPixels(const FLinearColor& Color) = 0;
};

/**
 * The resource of a 2D render target: a pixel buffer of its size. The buffer is made when something first reads or
 * draws the pixels; until then the target is all of its clear colour, as a new target on a GPU is. Loading a package
 * or constructing a class default object that holds a 1080p target then costs nothing until the target is used.
 */
class ENGINE_API FTextureRenderTarget2DResource : public FTextureRenderTargetResource
{
public:
	FTextureRenderTarget2DResource(int32 InSizeX, int32 InSizeY, const FLinearColor& InClearColor);

	FIntPoint GetSizeXY() const override { return FIntPoint(SizeX, SizeY); }
	void ClearPixels(const FLinearColor& Color) override;
	/** Sets one pixel; false outside the image. */
	bool WritePixel(int32 X, int32 Y, const FLinearColor& Color);
	/** The pixel buffer, rows from the top, for the stand-in's canvas to draw into. */
	STANDIN_TEST_HOOK TArray<FLinearColor>& GetStandInPixels();

protected:
	const TArray<FLinearColor>& GetPixels() const override;

private:
	/** Makes the buffer, of the colour the target was last cleared to, when it does not exist yet. */
	void MakePixels() const;

	int32 SizeX;
	int32 SizeY;
	/** The colour of every pixel while the buffer is not made. */
	FLinearColor PendingColor;
	mutable bool bPixelsMade = false;
	mutable TArray<FLinearColor> Pixels;
};
