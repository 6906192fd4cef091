#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Misc/Attribute.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

class FAssetEditorViewportLayout;
class FEditorViewportTabContent;
class SBox;
class SDockTab;
class SEditorViewport;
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

/** Makes the viewport of a pane of the default type. */
typedef TFunction<TSharedRef<SEditorViewport>(const FAssetEditorViewportConstructionArgs&)> AssetEditorViewportFactoryFunction;

/**
 * The panes of a viewport tab, laid out one way (one pane, two side by side, ...). Each pane has a configuration key,
 * and a viewport type: "Default" (the tab content's own viewport) or a type registered by another module. The types
 * are kept in the editor's layout file (EditorLayout.ini, in the section FLayoutSaveRestore::GetAdditionalLayoutConfigIni,
 * "<LayoutType>.<LayoutString>.Viewport<N>.TypeWithinLayout"), so a saved layout brings them back. The stand-in lays
 * out one pane. When the layout goes, each of its panes is told (OnLayoutDestroyed).
 */
class UNREALED_API FAssetEditorViewportLayout : public TSharedFromThis<FAssetEditorViewportLayout>
{
public:
	virtual ~FAssetEditorViewportLayout();

	/** Makes the panes for the tab content and returns the widget that shows them. */
	TSharedRef<SWidget> BuildViewportLayout(TSharedPtr<SDockTab> InParentDockTab, TSharedPtr<FEditorViewportTabContent> InParentTab, const FString& LayoutString);

	/** The panes, by configuration key. */
	const TMap<FName, TSharedPtr<IEditorViewportLayoutEntity>>& GetViewports() const { return Viewports; }
	TWeakPtr<FEditorViewportTabContent> GetParentTabContent() const { return ParentTabContent; }
	/** "OnePane", ... */
	virtual FName GetLayoutTypeName() const = 0;

	/** The type of the pane under ConfigKey; None when the layout has no such pane. */
	FName GetViewportTypeWithinLayout(FName ConfigKey) const;
	/**
	 * Makes the pane under ConfigKey one of ViewportType and keeps the choice in the layout configuration. The new pane
	 * is made before the old one is told its layout went.
	 */
	void SetViewportTypeWithinLayout(FName ConfigKey, FName ViewportType);

protected:
	/** A new pane of the type; "Default" (or a type nobody registered) makes the tab content's own viewport. */
	virtual TSharedRef<IEditorViewportLayoutEntity> FactoryViewport(FName InTypeName, const FAssetEditorViewportConstructionArgs& ConstructionArgs) = 0;

private:
	TSharedRef<IEditorViewportLayoutEntity> MakePane(FName ConfigKey, FName ViewportType);

	TMap<FName, TSharedPtr<IEditorViewportLayoutEntity>> Viewports;
	TMap<FName, FName> ViewportTypes;
	TWeakPtr<FEditorViewportTabContent> ParentTabContent;
	TSharedPtr<SBox> PaneBox;
};
