#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FEditorViewportClient;
class FSceneViewport;
class FUICommandList;
class SOverlay;
struct FSlateBrush;

/**
 * A widget showing an editor viewport: it makes its client (MakeEditorViewportClient) and the scene viewport the client
 * draws into. Its content is an overlay: the toolbar, and whatever is laid over the picture after it. The stand-in's
 * widget has the size of a typical editor pane until it is given another.
 */
class UNREALED_API SEditorViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditorViewport) {}
	SLATE_END_ARGS()

	~SEditorViewport() override;
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SEditorViewport")); }
	TSharedPtr<FSceneViewport> GetSceneViewport() const { return SceneViewport; }
	TSharedPtr<FEditorViewportClient> GetViewportClient() const { return Client; }
	/** The toolbar the widget shows above its viewport; none when null. */
	TSharedPtr<SWidget> GetViewportToolbar() const { return Toolbar; }
	/** The commands this viewport runs while it has the focus (its menus' and its keys'). */
	TSharedPtr<FUICommandList> GetCommandList() const { return CommandList; }

	/** The pane was resized: the scene viewport follows unless it has a fixed size. */
	STANDIN_TEST_HOOK void StandInResize(uint32 SizeX, uint32 SizeY);

protected:
	virtual TSharedRef<FEditorViewportClient> MakeEditorViewportClient() = 0;
	virtual TSharedPtr<SWidget> MakeViewportToolbar() { return nullptr; }
	virtual const FSlateBrush* OnGetViewportBorderBrush() const { return nullptr; }
	/** Maps the viewport's commands into CommandList; called once the client exists. */
	virtual void BindCommands() {}

	TSharedPtr<FEditorViewportClient> Client;
	TSharedPtr<FSceneViewport> SceneViewport;
	TSharedPtr<SWidget> Toolbar;
	TSharedPtr<FUICommandList> CommandList;
	/** Over the picture: the toolbar first, then the widgets others lay over the viewport. */
	TSharedPtr<SOverlay> ViewportOverlay;
};
