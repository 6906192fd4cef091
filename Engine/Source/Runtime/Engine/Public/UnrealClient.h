#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"

/** How ReadPixels converts what it reads. */
struct FReadSurfaceDataFlags
{
	FReadSurfaceDataFlags() = default;

	void SetLinearToGamma(bool Value) { bLinearToGamma = Value; }
	bool GetLinearToGamma() const { return bLinearToGamma; }

private:
	bool bLinearToGamma = true;
};

/** Something that can be rendered into and read back: a viewport or a render target's resource. */
class ENGINE_API FRenderTarget
{
public:
	virtual ~FRenderTarget() = default;

	virtual FIntPoint GetSizeXY() const = 0;
	/** The pixels (of InRect, or all when it is empty) in rows from the top, as 8-bit colours. */
	bool ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(), FIntRect InRect = FIntRect(0, 0, 0, 0));
	/** The pixels as stored, in linear colour. */
	bool ReadLinearColorPixels(TArray<FLinearColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags(), FIntRect InRect = FIntRect(0, 0, 0, 0));

protected:
	/** The whole image, row after row; empty when the target has no size. */
	virtual const TArray<FLinearColor>& GetPixels() const = 0;
};
