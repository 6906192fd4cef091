/*
 * A widget that owns a scene viewport and its client. Construct links the client and viewport both
 * ways, binds commands into a new command list and overlays the toolbar if there is one. The
 * destructor unhooks the client from the viewport before releasing it.
 */
#include "SEditorViewport.h"

#include "EditorViewportClient.h"
#include "Framework/Commands/UICommandList.h"
#include "Slate/SceneViewport.h"
#include "Widgets/SOverlay.h"

namespace StandInEditorViewport
{
	/** A new pane's size before the layout gives it its own. */
	const uint32 DefaultSizeX = 1280;
	const uint32 DefaultSizeY = 720;
}

SEditorViewport::~SEditorViewport()
{
	// The client is shared and may outlive this widget, so its raw viewport pointer is cleared if
	// it still points at ours.
	if (Client.IsValid() && Client->Viewport == SceneViewport.Get())
	{
		Client->Viewport = nullptr;
	}
	SceneViewport.Reset();
}

void SEditorViewport::Construct(const FArguments& InArgs)
{
	// The client comes first, because the scene viewport is made with it; BindCommands needs the
	// command list that is made just before it.
	Client = MakeEditorViewportClient();
	Client->EditorViewportWidget = StaticCastSharedRef<SEditorViewport>(AsShared());
	SceneViewport = MakeShared<FSceneViewport>(Client.Get(), nullptr);
	SceneViewport->SetViewportSize(StandInEditorViewport::DefaultSizeX, StandInEditorViewport::DefaultSizeY);
	Client->Viewport = SceneViewport.Get();
	CommandList = MakeShared<FUICommandList>();
	BindCommands();
	Toolbar = MakeViewportToolbar();
	ChildSlot
	[
		SAssignNew(ViewportOverlay, SOverlay)
	];
	// The toolbar is optional; without one the overlay holds nothing.
	if (Toolbar.IsValid())
	{
		ViewportOverlay->AddSlot().VAlign(VAlign_Top)[Toolbar.ToSharedRef()];
	}
}

void SEditorViewport::StandInResize(uint32 SizeX, uint32 SizeY)
{
	if (SceneViewport.IsValid())
	{
		SceneViewport->SetViewportSize(SizeX, SizeY);
	}
}
