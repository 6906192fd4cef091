/*
 * Tests that the editor module's camera-transform overlay call lays a collapsed panel over the
 * first active level viewport and builds a fixed widget tree there. The fixture reaches the editor
 * and level-editor modules and the viewport's overlay container. Free helpers cast a panel's
 * children to its slot type and check slot layout and localised texts, each one descending one
 * level of the tree. The first test walks the panel from its root overlay through a grid holding a
 * status line, row labels and six axis cells. The second closes the level editor tab and checks
 * that the call then adds nothing and logs nothing.
 */
#include "CoreMinimal.h"
#include "IAssetViewport.h"
#include "Internationalization/Text.h"
#include "LevelEditor.h"
#include "LogCapture.h"
#include "Modules/ModuleManager.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SGridPanel.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	class CameraTransformOverlay : public FNorvoEngineTest
	{
	protected:
		static FNorvoVirtualProductionEditorModule& Editor()
		{
			// GetModuleChecked does not load the module, so the plugin's editor module must
			// already be loaded when a test runs; LevelEditor below loads its module on demand
			// instead.
			return FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
		}

		static FLevelEditorModule& LevelEditor()
		{
			return FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor");
		}

		/** What is laid over the first active viewport's picture, in order. */
		static TSharedRef<SWidget> ViewportOverlays()
		{
			// The viewport widget's first child is taken as the container the overlays stack in,
			// and the tests count its children before and after each call.
			return LevelEditor().GetFirstActiveViewport()->AsWidget()->GetChildren()->GetChildAt(0);
		}
	};

	template <typename SlotType>
	const SlotType& SlotOf(const TSharedRef<SWidget>& Panel, int32 Index)
	{
		// The cast is unchecked, so the caller must name the slot type the panel really uses, and
		// Index is not range-checked; callers assert the child count before indexing.
		return static_cast<TPanelChildren<SlotType>&>(*Panel->GetChildren())[Index];
	}

	/** The slot's content, checked to be a widget of that type. */
	template <typename SlotType>
	TSharedRef<SWidget> ContentOf(const TSharedRef<SWidget>& Panel, int32 Index, const TCHAR* Type)
	{
		TSharedRef<SWidget> Content = SlotOf<SlotType>(Panel, Index).GetWidget();
		// EXPECT rather than ASSERT, so the walk goes on, and the message names the slot and the
		// panel type to show where the tree differs.
		EXPECT_EQ(Content->GetType(), FName(Type)) << "slot " << Index << " of " << TCHAR_TO_UTF8(*Panel->GetType().ToString());
		return Content;
	}

	/** A text block showing Text, localised under the plugin's namespace with Key. */
	void ExpectText(const TSharedRef<SWidget>& Widget, const TCHAR* Text, const TCHAR* Key)
	{
		// An ASSERT in a void helper returns from the helper only, so the static cast below is
		// never reached for a widget that is not a text block.
		ASSERT_EQ(Widget->GetType(), FName(TEXT("STextBlock"))) << TCHAR_TO_UTF8(Key);
		const TSharedRef<STextBlock> Block = StaticCastSharedRef<STextBlock>(Widget);
		const FText& Shown = Block->GetText();
		EXPECT_EQ(Shown.ToString(), Text) << TCHAR_TO_UTF8(Key);
		EXPECT_EQ(FTextInspector::GetNamespace(Shown).Get(TEXT("<none>")), TEXT("NorvoVirtualProduction")) << TCHAR_TO_UTF8(Key);
		EXPECT_EQ(FTextInspector::GetKey(Shown).Get(TEXT("<none>")), Key);
		// This compares addresses, so the block must use the default style object itself, not an
		// equal copy.
		EXPECT_EQ(Block->StandInGetTextStyle(), &FTextBlockStyle::GetDefault()) << TCHAR_TO_UTF8(Key);
	}

	void ExpectStatusLine(const TSharedRef<SWidget>& Line)
	{
		ASSERT_EQ(Line->GetChildren()->Num(), 2);
		const SHorizontalBox::FSlot& Label = SlotOf<SHorizontalBox::FSlot>(Line, 0);
		const SHorizontalBox::FSlot& Value = SlotOf<SHorizontalBox::FSlot>(Line, 1);
		EXPECT_EQ(Label.HAlignment, HAlign_Fill);
		EXPECT_EQ(Label.VAlignment, VAlign_Fill);
		// Each side pads 2.5 toward the other, leaving 5 between label and value.
		EXPECT_EQ(Label.SlotPadding.Get(), FMargin(0.f, 0.f, 2.5f, 0.f));
		EXPECT_EQ(Value.HAlignment, HAlign_Fill);
		EXPECT_EQ(Value.VAlignment, VAlign_Fill);
		EXPECT_EQ(Value.SlotPadding.Get(), FMargin(2.5f, 0.f, 0.f, 0.f));
		ExpectText(Label.GetWidget(), TEXT("Status : "), TEXT("Status Text"));
		ExpectText(Value.GetWidget(), TEXT("Value"), TEXT("Value Text"));
	}

	void ExpectRowLabels(const TSharedRef<SWidget>& Labels)
	{
		ASSERT_EQ(Labels->GetChildren()->Num(), 2);
		EXPECT_EQ(SlotOf<SVerticalBox::FSlot>(Labels, 0).HAlignment, HAlign_Right);
		EXPECT_EQ(SlotOf<SVerticalBox::FSlot>(Labels, 1).HAlignment, HAlign_Right);
		ExpectText(SlotOf<SVerticalBox::FSlot>(Labels, 0).GetWidget(), TEXT("Location: "), TEXT("Location Text"));
		ExpectText(SlotOf<SVerticalBox::FSlot>(Labels, 1).GetWidget(), TEXT("Rotation: "), TEXT("Rotation Text"));
	}

	/** The six axis cells: location on row 0, rotation on row 1, X Y Z across. Returns the value texts seen. */
	TArray<FString> ExpectAxisValues(const TSharedRef<SWidget>& Values)
	{
		struct FCell
		{
			int32 Column;
			int32 Row;
			const TCHAR* Label;
			const TCHAR* LabelKey;
			const TCHAR* ValueKey;
		};
		// Table order is slot order, so slot 4 must be column 1, row 1, with key "Rotation Y Value
		// Text".
		const FCell Cells[] = {
			{0, 0, TEXT("X: "), TEXT("Location X Text"), TEXT("Location X Value Text")},
			{1, 0, TEXT("Y: "), TEXT("Location Y Text"), TEXT("Location Y Value Text")},
			{2, 0, TEXT("Z: "), TEXT("Location Z Text"), TEXT("Location Z Value Text")},
			{0, 1, TEXT("X: "), TEXT("Rotation X Text"), TEXT("Rotation X Value Text")},
			{1, 1, TEXT("Y: "), TEXT("Rotation Y Text"), TEXT("Rotation Y Value Text")},
			{2, 1, TEXT("Z: "), TEXT("Rotation Z Text"), TEXT("Rotation Z Value Text")},
		};
		TArray<FString> Seen;
		EXPECT_FLOAT_EQ(StaticCastSharedRef<SUniformGridPanel>(Values)->StandInGetMinDesiredSlotWidth(), 60.f);
		EXPECT_EQ(Values->GetChildren()->Num(), 6);
		// The bound keeps the loop inside Cells when the count is wrong; that wrong count is
		// already reported on the line above.
		for (int32 Index = 0; Index < FMath::Min(Values->GetChildren()->Num(), 6); ++Index)
		{
			const FCell& Expected = Cells[Index];
			const SUniformGridPanel::FSlot& Slot = SlotOf<SUniformGridPanel::FSlot>(Values, Index);
			EXPECT_EQ(Slot.Column, Expected.Column) << TCHAR_TO_UTF8(Expected.ValueKey);
			EXPECT_EQ(Slot.Row, Expected.Row) << TCHAR_TO_UTF8(Expected.ValueKey);
			EXPECT_EQ(Slot.HAlignment, HAlign_Left);
			EXPECT_EQ(Slot.VAlignment, VAlign_Top);

			const TSharedRef<SWidget> Cell = ContentOf<SUniformGridPanel::FSlot>(Values, Index, TEXT("SGridPanel"));
			// continue rather than return, so the remaining cells are still checked; the skipped
			// cell is missing from Seen, so the caller's comparison fails as well.
			if (Cell->GetChildren()->Num() != 2)
			{
				ADD_FAILURE() << "an axis cell holds its label and its value";
				continue;
			}
			for (int32 Column = 0; Column < 2; ++Column)
			{
				const SGridPanel::FSlot& Part = SlotOf<SGridPanel::FSlot>(Cell, Column);
				EXPECT_EQ(Part.ColumnParam, Column);
				EXPECT_EQ(Part.RowParam, 0);
				EXPECT_EQ(Part.LayerParam, 0);
				EXPECT_EQ(Part.HAlignment, HAlign_Fill);
				EXPECT_EQ(Part.VAlignment, VAlign_Fill);
			}
			ExpectText(SlotOf<SGridPanel::FSlot>(Cell, 0).GetWidget(), Expected.Label, Expected.LabelKey);
			ExpectText(SlotOf<SGridPanel::FSlot>(Cell, 1).GetWidget(), TEXT("0.0000"), Expected.ValueKey);
			// The shown value texts are collected so the caller can compare the whole sequence at
			// once.
			Seen.Add(StaticCastSharedRef<STextBlock>(SlotOf<SGridPanel::FSlot>(Cell, 1).GetWidget())->GetText().ToString());
		}
		return Seen;
	}
}

TEST_F(CameraTransformOverlay, EachCallLaysOneMoreCollapsedPanelOverTheFirstActiveViewport)
{
	// ASSERT first, since ViewportOverlays dereferences the viewport without checking it.
	ASSERT_TRUE(LevelEditor().GetFirstActiveViewport().IsValid());
	const TSharedRef<SWidget> Overlays = ViewportOverlays();
	const int32 Before = Overlays->GetChildren()->Num();

	Editor().CreateCameraTransformOverlay();
	// The new panel is appended, so it sits at index Before, the old end of the list.
	ASSERT_EQ(Overlays->GetChildren()->Num(), Before + 1);
	TSharedRef<SWidget> Panel = Overlays->GetChildren()->GetChildAt(Before);
	ASSERT_EQ(Panel->GetType(), FName(TEXT("SOverlay")));
	EXPECT_EQ(Panel->GetVisibility(), EVisibility::Collapsed);

	// The root holds the grid at the top centre, 15 below the top edge.
	ASSERT_EQ(Panel->GetChildren()->Num(), 1);
	const SOverlay::FOverlaySlot& Root = SlotOf<SOverlay::FOverlaySlot>(Panel, 0);
	EXPECT_EQ(Root.VAlignment, VAlign_Top);
	EXPECT_EQ(Root.HAlignment, HAlign_Center);
	// 15 above and 15 below the grid.
	EXPECT_EQ(Root.SlotPadding.Get(), FMargin(0.f, 15.f, 0.f, 15.f));
	const TSharedRef<SWidget> Grid = ContentOf<SOverlay::FOverlaySlot>(Panel, 0, TEXT("SGridPanel"));

	ASSERT_EQ(Grid->GetChildren()->Num(), 3);
	const SGridPanel::FSlot& Status = SlotOf<SGridPanel::FSlot>(Grid, 0);
	EXPECT_EQ(Status.ColumnParam, 1);
	EXPECT_EQ(Status.RowParam, 0);
	EXPECT_EQ(Status.VAlignment, VAlign_Center);
	EXPECT_EQ(Status.HAlignment, HAlign_Center);
	EXPECT_EQ(Status.NudgeParam, FVector2D(-45.f, 0.f));
	ExpectStatusLine(ContentOf<SGridPanel::FSlot>(Grid, 0, TEXT("SHorizontalBox")));

	// Index 1 is column 0 (row labels) and index 2 is column 1 (axis values), both on row 1, below
	// the status line in column 1.
	for (int32 Index = 1; Index < 3; ++Index)
	{
		const SGridPanel::FSlot& Cell = SlotOf<SGridPanel::FSlot>(Grid, Index);
		EXPECT_EQ(Cell.ColumnParam, Index - 1);
		EXPECT_EQ(Cell.RowParam, 1);
		EXPECT_EQ(Cell.VAlignment, VAlign_Center);
		EXPECT_EQ(Cell.HAlignment, HAlign_Fill);
		EXPECT_EQ(Cell.SlotPadding.Get(), FMargin(4.f, 8.f, 4.f, 4.f));
		EXPECT_EQ(Cell.NudgeParam, FVector2D::ZeroVector);
	}
	ExpectRowLabels(ContentOf<SGridPanel::FSlot>(Grid, 1, TEXT("SVerticalBox")));
	const TArray<FString> Values = ExpectAxisValues(ContentOf<SGridPanel::FSlot>(Grid, 2, TEXT("SUniformGridPanel")));
	EXPECT_EQ(Values, TArray<FString>({TEXT("0.0000"), TEXT("0.0000"), TEXT("0.0000"), TEXT("0.0000"), TEXT("0.0000"), TEXT("0.0000")}));

	// A second call adds a second panel; the module keeps neither: the viewport owns them.
	Editor().CreateCameraTransformOverlay();
	ASSERT_EQ(Overlays->GetChildren()->Num(), Before + 2);
	// A distinct panel, not the first one added again.
	EXPECT_NE(Overlays->GetChildren()->GetChildAt(Before + 1), Panel);
	LevelEditor().GetFirstActiveViewport()->RemoveOverlayWidget(Panel);
	// Once the panel is removed, the test's reference is the only one left, which shows the module
	// kept no reference of its own.
	EXPECT_TRUE(Panel.IsUnique());
}

TEST_F(CameraTransformOverlay, WithoutALevelViewportNothingIsAddedAndNothingLogged)
{
	// The closed window's viewport, kept alive here: the call must not reach it.
	const TSharedRef<SWidget> ClosedOverlays = ViewportOverlays();
	const int32 Before = ClosedOverlays->GetChildren()->Num();
	TSharedPtr<SDockTab> Window = LevelEditor().GetLevelEditorTab();
	ASSERT_TRUE(Window.IsValid());
	// ASSERT, because the rest of the test needs the level editor to have no active viewport.
	ASSERT_TRUE(Window->RequestCloseTab());
	ASSERT_FALSE(LevelEditor().GetFirstActiveViewport().IsValid());

	FLogCapture Log;
	Editor().CreateCameraTransformOverlay();
	// On failure, the dump prints every captured line.
	EXPECT_EQ(Log.GetLines().Num(), 0) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(LevelEditor().GetFirstActiveViewport().IsValid());
	// The old container gained no panel.
	EXPECT_EQ(ClosedOverlays->GetChildren()->Num(), Before);
}
