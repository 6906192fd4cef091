/*
 * Declares a panel that lays its children out in a grid of equal cells, with each slot naming its
 * column and row. Slots come from the static Slot() in a declaration or from AddSlot, and Children
 * owns them once they are added. Padding and minimum cell size are attributes, so a bound value is
 * read again each time it is asked for.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children in a grid of equal cells, each at least the minimum desired width and height. */
class SLATE_API SUniformGridPanel : public SPanel
{
public:
	class FSlot : public TSlotBase<FSlot>, public TSupportsContentAlignmentMixin<FSlot>
	{
	public:
		/* This constructor stores column and row as given, while the static Slot() clamps
		   negatives to 0 before calling it. */
		FSlot(int32 InColumn, int32 InRow)
			: TSlotBase<FSlot>()
			, TSupportsContentAlignmentMixin<FSlot>(HAlign_Fill, VAlign_Fill)
			, Column(InColumn)
			, Row(InRow)
		{
		}

		int32 Column;
		int32 Row;
	};

	SLATE_BEGIN_ARGS(SUniformGridPanel)
		: _SlotPadding(FMargin(0.f))
		, _MinDesiredSlotWidth(0.f)
		, _MinDesiredSlotHeight(0.f)
	{
		/* The panel itself ignores hit tests, but its children still receive them, because the
		   children-hit-test bit stays set. */
		_Visibility = EVisibility::SelfHitTestInvisible;
	}
		SLATE_SUPPORTS_SLOT(SUniformGridPanel::FSlot)
		/** Padding around every cell's content. */
		SLATE_ATTRIBUTE(FMargin, SlotPadding)
		SLATE_ATTRIBUTE(float, MinDesiredSlotWidth)
		SLATE_ATTRIBUTE(float, MinDesiredSlotHeight)
	SLATE_END_ARGS()

	SUniformGridPanel();
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SUniformGridPanel")); }
	FChildren* GetChildren() override { return &Children; }

	/** A new slot for a declaration's operator+; a negative column or row counts as 0. */
	static FSlot& Slot(int32 Column, int32 Row) { return *(new FSlot(FMath::Max(Column, 0), FMath::Max(Row, 0))); }
	FSlot& AddSlot(int32 Column, int32 Row);
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() { Children.Empty(); }

	/* The setters keep the attribute itself, so a bound delegate is stored and read later rather
	   than its current value. */
	void SetSlotPadding(TAttribute<FMargin> InSlotPadding) { SlotPadding = InSlotPadding; }
	void SetMinDesiredSlotWidth(TAttribute<float> InMinDesiredSlotWidth) { MinDesiredSlotWidth = InMinDesiredSlotWidth; }
	void SetMinDesiredSlotHeight(TAttribute<float> InMinDesiredSlotHeight) { MinDesiredSlotHeight = InMinDesiredSlotHeight; }
	STANDIN_TEST_HOOK FMargin StandInGetSlotPadding() const { return SlotPadding.Get(); }
	STANDIN_TEST_HOOK float StandInGetMinDesiredSlotWidth() const { return MinDesiredSlotWidth.Get(); }
	STANDIN_TEST_HOOK float StandInGetMinDesiredSlotHeight() const { return MinDesiredSlotHeight.Get(); }

private:
	/* Owns its FSlot objects and deletes them on RemoveAt, on Empty and on destruction. */
	TPanelChildren<FSlot> Children;
	TAttribute<FMargin> SlotPadding;
	TAttribute<float> MinDesiredSlotWidth;
	TAttribute<float> MinDesiredSlotHeight;
};
