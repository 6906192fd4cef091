#include "Viewports/NorvoCameraTransformOverlay.h"

#include "IAssetViewport.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SGridPanel.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "NorvoVirtualProduction"

void FNorvoVirtualProductionEditorModule::CreateCameraTransformOverlay()
{
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
	TSharedPtr<IAssetViewport> Viewport = LevelEditor.GetFirstActiveViewport();

	TSharedRef<SOverlay> Panel = FNorvoCameraTransformOverlay::MakeWidget();
	// Hidden until someone feeds it a camera: the viewport keeps it from here on, nothing here does.
	Panel->SetVisibility(EVisibility::Collapsed);
	if (Viewport.IsValid())
	{
		Viewport->AddOverlayWidget(Panel);
	}
}

TSharedRef<SOverlay> FNorvoCameraTransformOverlay::MakeWidget()
{
	return SNew(SOverlay)
		+ SOverlay::Slot()
		.VAlign(VAlign_Top)
		.HAlign(HAlign_Center)
		.Padding(0.f, 15.f)
		[
			SNew(SGridPanel)
			+ SGridPanel::Slot(1, 0)
			.VAlign(VAlign_Center)
			.HAlign(HAlign_Center)
			.Nudge(FVector2D(-45.f, 0.f))
			[
				MakeStatusLine()
			]
			+ SGridPanel::Slot(0, 1)
			.VAlign(VAlign_Center)
			.HAlign(HAlign_Fill)
			.Padding(4.f, 8.f, 4.f, 4.f)
			[
				MakeRowLabels()
			]
			+ SGridPanel::Slot(1, 1)
			.VAlign(VAlign_Center)
			.HAlign(HAlign_Fill)
			.Padding(4.f, 8.f, 4.f, 4.f)
			[
				MakeAxisValues()
			]
		];
}

TSharedRef<SWidget> FNorvoCameraTransformOverlay::MakeStatusLine()
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.Padding(0.f, 0.f, 2.5f, 0.f)
		[
			SNew(STextBlock).Text(LOCTEXT("Status Text", "Status : "))
		]
		+ SHorizontalBox::Slot()
		.Padding(2.5f, 0.f, 0.f, 0.f)
		[
			SNew(STextBlock).Text(LOCTEXT("Value Text", "Value"))
		];
}

TSharedRef<SWidget> FNorvoCameraTransformOverlay::MakeRowLabels()
{
	return SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.HAlign(HAlign_Right)
		[
			SNew(STextBlock).Text(LOCTEXT("Location Text", "Location: "))
		]
		+ SVerticalBox::Slot()
		.HAlign(HAlign_Right)
		[
			SNew(STextBlock).Text(LOCTEXT("Rotation Text", "Rotation: "))
		];
}

TSharedRef<SWidget> FNorvoCameraTransformOverlay::MakeAxisValues()
{
	return SNew(SUniformGridPanel)
		.MinDesiredSlotWidth(60.f)
		+ SUniformGridPanel::Slot(0, 0).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Location X Text", "X: "), LOCTEXT("Location X Value Text", "0.0000"))
		]
		+ SUniformGridPanel::Slot(1, 0).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Location Y Text", "Y: "), LOCTEXT("Location Y Value Text", "0.0000"))
		]
		+ SUniformGridPanel::Slot(2, 0).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Location Z Text", "Z: "), LOCTEXT("Location Z Value Text", "0.0000"))
		]
		+ SUniformGridPanel::Slot(0, 1).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Rotation X Text", "X: "), LOCTEXT("Rotation X Value Text", "0.0000"))
		]
		+ SUniformGridPanel::Slot(1, 1).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Rotation Y Text", "Y: "), LOCTEXT("Rotation Y Value Text", "0.0000"))
		]
		+ SUniformGridPanel::Slot(2, 1).HAlign(HAlign_Left).VAlign(VAlign_Top)
		[
			MakeAxisCell(LOCTEXT("Rotation Z Text", "Z: "), LOCTEXT("Rotation Z Value Text", "0.0000"))
		];
}

TSharedRef<SWidget> FNorvoCameraTransformOverlay::MakeAxisCell(const FText& Label, const FText& Value)
{
	return SNew(SGridPanel)
		+ SGridPanel::Slot(0, 0, SGridPanel::Layer(0))
		.HAlign(HAlign_Fill)
		.VAlign(VAlign_Fill)
		[
			SNew(STextBlock).Text(Label)
		]
		+ SGridPanel::Slot(1, 0, SGridPanel::Layer(0))
		.HAlign(HAlign_Fill)
		.VAlign(VAlign_Fill)
		[
			SNew(STextBlock).Text(Value)
		];
}

#undef LOCTEXT_NAMESPACE
