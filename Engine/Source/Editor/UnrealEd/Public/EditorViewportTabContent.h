#pragma once

#include "CoreMinimal.h"
#include "AssetEditorViewportLayout.h"

class SDockTab;

/**
 * The content of a tab that holds viewports: it owns the tab's viewport layout, made from the layout string (the key
 * of the layout's configuration), and with it the layout's panes. Whoever spawns the tab keeps the content alive for
 * the tab's life; when the content goes, so does the layout and each pane is told.
 */
class UNREALED_API FEditorViewportTabContent : public TSharedFromThis<FEditorViewportTabContent>
{
public:
	virtual ~FEditorViewportTabContent();

	/** Makes the layout of InLayoutString in InParentTab; Func makes the viewport of a pane of the default type. */
	virtual void Initialize(AssetEditorViewportFactoryFunction Func, TSharedPtr<SDockTab> InParentTab, const FString& InLayoutString);

	/** The panes of the current layout, by configuration key; null before Initialize. */
	const TMap<FName, TSharedPtr<IEditorViewportLayoutEntity>>* GetViewports() const;
	const FString& GetLayoutString() const { return LayoutString; }
	/** The viewport a pane of the default type shows. */
	TSharedRef<SEditorViewport> MakeDefaultViewport(const FAssetEditorViewportConstructionArgs& Args) const;

protected:
	/** The layout this content lays its panes out with. */
	virtual TSharedPtr<FAssetEditorViewportLayout> FactoryViewportLayout(bool bIsSwitchingLayouts) = 0;

	TWeakPtr<SDockTab> ParentTab;
	FString LayoutString;
	AssetEditorViewportFactoryFunction ViewportCreationFactory;
	TSharedPtr<FAssetEditorViewportLayout> ActiveViewportLayout;
};
