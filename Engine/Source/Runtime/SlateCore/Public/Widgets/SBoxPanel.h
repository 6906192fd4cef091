#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** How much room a box slot takes along its box: what its content asks for, or a share of what is left. */
struct FSizeParam
{
	enum ESizeRule
	{
		SizeRule_Auto,
		SizeRule_Stretch
	};

	FSizeParam(ESizeRule InTypeOfSize, const TAttribute<float>& InValue)
		: SizeRule(InTypeOfSize)
		, Value(InValue)
	{
	}

	ESizeRule SizeRule;
	TAttribute<float> Value;
};

/** The slot's content's own size. */
struct FAuto : public FSizeParam
{
	FAuto()
		: FSizeParam(SizeRule_Auto, 0.f)
	{
	}
};

/** A share of the room the box has left, in proportion to the other stretching slots' shares. */
struct FStretch : public FSizeParam
{
	FStretch(const TAttribute<float>& StretchAmount)
		: FSizeParam(SizeRule_Stretch, StretchAmount)
	{
	}
	FStretch()
		: FSizeParam(SizeRule_Stretch, 1.f)
	{
	}
};

/**
 * Children in a row (SHorizontalBox) or a column (SVerticalBox). A box slot fills its cell and takes an equal share of
 * the room unless told otherwise.
 */
class SLATECORE_API SBoxPanel : public SPanel
{
public:
	template <typename SlotType>
	class TBoxSlot : public TSlotBase<SlotType>, public TSupportsContentAlignmentMixin<SlotType>, public TSupportsContentPaddingMixin<SlotType>
	{
	public:
		TBoxSlot()
			: TSlotBase<SlotType>()
			, TSupportsContentAlignmentMixin<SlotType>(HAlign_Fill, VAlign_Fill)
		{
		}

		FSizeParam SizeParam = FStretch(1.f);
		/** The most room the slot takes along the box; 0 sets no bound. */
		TAttribute<float> MaxSize = 0.f;
	};

	EOrientation GetOrientation() const { return Orientation; }

protected:
	explicit SBoxPanel(EOrientation InOrientation)
		: Orientation(InOrientation)
	{
	}

private:
	EOrientation Orientation;
};

/** Children side by side, left to right. */
class SLATECORE_API SHorizontalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::TBoxSlot<FSlot>
	{
	public:
		FSlot& AutoWidth()
		{
			SizeParam = FAuto();
			return *this;
		}
		FSlot& FillWidth(const TAttribute<float>& StretchCoefficient)
		{
			SizeParam = FStretch(StretchCoefficient);
			return *this;
		}
		FSlot& MaxWidth(const TAttribute<float>& InMaxWidth)
		{
			MaxSize = InMaxWidth;
			return *this;
		}
	};

	SLATE_BEGIN_ARGS(SHorizontalBox)
	{
		_Visibility = EVisibility::SelfHitTestInvisible;
	}
		SLATE_SUPPORTS_SLOT(SHorizontalBox::FSlot)
	SLATE_END_ARGS()

	SHorizontalBox();
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SHorizontalBox")); }
	FChildren* GetChildren() override { return &Children; }

	static FSlot& Slot() { return *(new FSlot()); }
	FSlot& AddSlot();
	/** A new slot before the one at Index; at the end for INDEX_NONE. */
	FSlot& InsertSlot(int32 Index = INDEX_NONE);
	/** Removes the slot holding the widget; its index, or INDEX_NONE when no slot held it. */
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }

protected:
	TPanelChildren<FSlot> Children;
};

/** Children one above the other, top to bottom. */
class SLATECORE_API SVerticalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::TBoxSlot<FSlot>
	{
	public:
		FSlot& AutoHeight()
		{
			SizeParam = FAuto();
			return *this;
		}
		FSlot& FillHeight(const TAttribute<float>& StretchCoefficient)
		{
			SizeParam = FStretch(StretchCoefficient);
			return *this;
		}
		FSlot& MaxHeight(const TAttribute<float>& InMaxHeight)
		{
			MaxSize = InMaxHeight;
			return *this;
		}
	};

	SLATE_BEGIN_ARGS(SVerticalBox)
	{
		_Visibility = EVisibility::SelfHitTestInvisible;
	}
		SLATE_SUPPORTS_SLOT(SVerticalBox::FSlot)
	SLATE_END_ARGS()

	SVerticalBox();
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SVerticalBox")); }
	FChildren* GetChildren() override { return &Children; }

	static FSlot& Slot() { return *(new FSlot()); }
	FSlot& AddSlot();
	FSlot& InsertSlot(int32 Index = INDEX_NONE);
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }

protected:
	TPanelChildren<FSlot> Children;
};
