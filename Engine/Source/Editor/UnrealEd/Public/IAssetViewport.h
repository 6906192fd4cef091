#pragma once

#include "CoreMinimal.h"

class FEditorViewportClient;
class FSceneViewport;
class FViewport;
class SWidget;

/** What the editor asks of a viewport that shows a level or an asset, whatever widget it is. */
class IAssetViewport
{
public:
	virtual ~IAssetViewport() {}

	virtual FEditorViewportClient& GetAssetViewportClient() = 0;
	/** The viewport the picture is drawn into. */
	virtual FViewport* GetActiveViewport() = 0;
	virtual TSharedPtr<FSceneViewport> GetSharedActiveViewport() const = 0;
	/** Whether a play session renders into this viewport. */
	virtual bool HasPlayInEditorViewport() const = 0;
	virtual void RegisterGameViewportIfPIE() = 0;
	/** Lays a widget over the viewport's picture; the viewport keeps it until it is removed. */
	virtual void AddOverlayWidget(TSharedRef<SWidget> OverlaidWidget) = 0;
	virtual void RemoveOverlayWidget(TSharedRef<SWidget> OverlaidWidget) = 0;
	virtual TSharedRef<SWidget> AsWidget() = 0;
};
