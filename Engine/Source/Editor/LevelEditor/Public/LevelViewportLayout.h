#pragma once

#include "CoreMinimal.h"
#include "AssetEditorViewportLayout.h"

class FLevelEditorViewportClient;
class SLevelViewport;

/** A pane of a level editor viewport layout: a level viewport of some type. */
class ILevelViewportLayoutEntity : public IEditorViewportLayoutEntity
{
public:
	virtual ~ILevelViewportLayoutEntity() {}
	virtual TSharedPtr<SLevelViewport> AsLevelViewport() const { return nullptr; }
	virtual FLevelEditorViewportClient& GetLevelViewportClient() const = 0;
	virtual bool IsPlayInEditorViewportActive() const = 0;
	virtual void RegisterGameViewportIfPIE() = 0;
};
