#include "Viewports/SNorvoLevelViewport.h"

#include "Viewports/NorvoLevelViewportClient.h"

void SNorvoLevelViewport::Construct(const FArguments& InArgs)
{
	ParentLayout = InArgs._ParentLayout;
	ParentLevelEditor = InArgs._ParentLevelEditor;
	ConfigKey = InArgs._ConfigKey;
	LevelViewportClient = MakeShared<FNorvoLevelViewportClient>();
	PreviewViewport = SNew(SNorvoPreviewViewport)
		.LevelEditorViewportClient(LevelViewportClient)
		.ParentLayout(ParentLayout)
		.ParentLevelEditor(ParentLevelEditor)
		.ConfigKey(ConfigKey);
	LevelViewportClient->EditorViewportWidget = PreviewViewport;
	LevelViewportClient->SetGameView(true);
}

FText SNorvoLevelViewport::GetCameraNameText() const
{
	return LevelViewportClient.IsValid() ? FText::FromString(LevelViewportClient->CameraName) : FText::GetEmpty();
}
