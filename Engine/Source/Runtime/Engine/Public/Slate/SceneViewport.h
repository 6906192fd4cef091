#pragma once

#include "CoreMinimal.h"
#include "UnrealClient.h"

class SViewport;

/**
 * The viewport of a Slate viewport widget (a level editor viewport, a game window). Its size follows the widget
 * (SetViewportSize) unless a fixed size is set; its pixels are what a media capture of the viewport reads.
 */
class ENGINE_API FSceneViewport : public FViewport
{
public:
	FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget);
	~FSceneViewport() override;

	/** The widget resized: the viewport follows unless it has a fixed size. */
	void SetViewportSize(uint32 NewViewportSizeX, uint32 NewViewportSizeY);
	TWeakPtr<SViewport> GetViewportWidget() const { return ViewportWidget; }
	bool IsPlayInEditorViewport() const { return bPlayInEditorViewport; }
	void SetPlayInEditorViewport(bool bInPlayInEditorViewport) { bPlayInEditorViewport = bInPlayInEditorViewport; }

	/** The widget's size, whatever the fixed size. */
	FIntPoint GetWidgetSize() const { return FIntPoint((int32)WidgetSizeX, (int32)WidgetSizeY); }

protected:
	FIntPoint GetStandInFreeSize() const override { return GetWidgetSize(); }

private:
	TWeakPtr<SViewport> ViewportWidget;
	uint32 WidgetSizeX = 0;
	uint32 WidgetSizeY = 0;
	bool bPlayInEditorViewport = false;
};
