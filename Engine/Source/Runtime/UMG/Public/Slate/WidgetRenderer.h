#pragma once

#include "CoreMinimal.h"
#include "RenderingThread.h"
#include "Widgets/SWidget.h"

class UTextureRenderTarget2D;

/**
 * Draws a Slate widget into a render target of its own, outside any window. The renderer must outlive the frames
 * that use what it drew: it is released through BeginCleanup, not deleted.
 */
class UMG_API FWidgetRenderer : public FDeferredCleanupInterface
{
public:
	FWidgetRenderer(bool bUseGammaCorrection = false, bool bInClearTarget = true);
	~FWidgetRenderer() override;

	/** A new render target of DrawSize pixels with the widget drawn into it; null for an empty size. */
	UTextureRenderTarget2D* DrawWidget(const TSharedRef<SWidget>& Widget, FVector2D DrawSize);

	bool GetUseGammaCorrection() const { return bUseGammaSpace; }
	bool GetClearTarget() const { return bClearTarget; }

	/** How many renderers exist now. */
	STANDIN_TEST_HOOK static int32 GetStandInLiveRenderers();

private:
	bool bUseGammaSpace;
	bool bClearTarget;
};
