#include "Viewports/NorvoViewportWidget.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "SEditorViewport.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "NorvoViewportWidget"

TSharedRef<SWidget> UNorvoViewportWidget::RebuildWidget()
{
	if (UNorvoVPEditorSubsystem* Subsystem = UNorvoVPEditorSubsystem::Get())
	{
		ViewportWidget = Subsystem->GetViewportWidget(false);
	}
	return SNew(SBox)
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("NoPreview", "No Preview"))
		];
}

void UNorvoViewportWidget::Refresh()
{
	UNorvoVPEditorSubsystem* Subsystem = GEditor ? GEditor->GetEditorSubsystem<UNorvoVPEditorSubsystem>() : nullptr;
	if (!Subsystem)
	{
		return;
	}
	ViewportWidget = Subsystem->GetViewportWidget(false);
	InvalidateLayoutAndVolatility();
	ForceLayoutPrepass();
	RebuildWidget();
}

void UNorvoViewportWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ViewportWidget.Reset();
}

#undef LOCTEXT_NAMESPACE
