#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"

class FAssetEditorViewportLayout;
class SWidget;

/** One pane of an editor viewport layout: what the layout asks of whatever fills the pane. */
class IEditorViewportLayoutEntity : public TSharedFromThis<IEditorViewportLayoutEntity>
{
public:
	virtual ~IEditorViewportLayoutEntity() {}
	virtual TSharedRef<SWidget> AsWidget() const = 0;
	virtual void SetKeyboardFocus() = 0;
	/** The layout that held the pane is going away (a tab closed, the pane switched to another type). */
	virtual void OnLayoutDestroyed() = 0;
	virtual void SaveConfig(const FString& ConfigSection) = 0;
	virtual FName GetType() const = 0;
	virtual void TakeHighResScreenShot() const = 0;
};

/** What a layout hands the factory of a pane. */
struct FAssetEditorViewportConstructionArgs
{
	TSharedPtr<FAssetEditorViewportLayout> ParentLayout;
	/** The pane's key in the layout's configuration; it names the pane for the layout's life. */
	FName ConfigKey;
	ELevelViewportType ViewportType = LVT_Perspective;
	bool bRealtime = false;
	TAttribute<bool> IsEnabled;
};
