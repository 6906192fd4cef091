#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Math/Vector2D.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/**
 * Children in the cells of a grid (columns and rows counted from 0). A cell may span several columns or rows, be
 * nudged off its place, and sit on a layer: slots are kept in layer order, the order they are drawn in.
 */
class SLATE_API SGridPanel : public SPanel
{
public:
	/** The layer a slot is drawn on; higher layers over lower ones. */
	struct Layer
	{
		explicit Layer(int32 InLayer)
			: TheLayer(InLayer)
		{
		}
		int32 TheLayer;
	};

	class FSlot : public TSlotBase<FSlot>, public TSupportsContentAlignmentMixin<FSlot>, public TSupportsContentPaddingMixin<FSlot>
	{
	public:
		FSlot(int32 Column, int32 Row, int32 InLayer)
			: TSlotBase<FSlot>()
			, TSupportsContentAlignmentMixin<FSlot>(HAlign_Fill, VAlign_Fill)
			, ColumnParam(Column)
			, RowParam(Row)
			, LayerParam(InLayer)
		{
		}

		FSlot& ColumnSpan(int32 Span)
		{
			ColumnSpanParam = FMath::Max(Span, 1);
			return *this;
		}
		FSlot& RowSpan(int32 Span)
		{
			RowSpanParam = FMath::Max(Span, 1);
			return *this;
		}
		/** Moves the content by an offset from where its cell puts it. */
		FSlot& Nudge(const FVector2D& InNudge)
		{
			NudgeParam = InNudge;
			return *this;
		}

		int32 ColumnParam;
		int32 ColumnSpanParam = 1;
		int32 RowParam;
		int32 RowSpanParam = 1;
		int32 LayerParam;
		FVector2D NudgeParam = FVector2D::ZeroVector;
	};

	SLATE_BEGIN_ARGS(SGridPanel)
	{
		_Visibility = EVisibility::SelfHitTestInvisible;
	}
		SLATE_SUPPORTS_SLOT(SGridPanel::FSlot)
	SLATE_END_ARGS()

	SGridPanel();
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SGridPanel")); }
	FChildren* GetChildren() override { return &Slots; }

	/** A new slot for a declaration's operator+; a negative column or row counts as 0. */
	static FSlot& Slot(int32 Column, int32 Row, Layer InLayer = Layer(0));
	FSlot& AddSlot(int32 Column, int32 Row, Layer InLayer = Layer(0));
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() { Slots.Empty(); }

private:
	/** Keeps the slots in layer order; a slot goes after those of its own layer. */
	void InsertSlot(FSlot* InSlot);

	TPanelChildren<FSlot> Slots;
};
