#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "SlotBase.h"
#include "Types/SlateEnums.h"

/** A slot's alignment arguments, HAlign and VAlign, each handing the slot back for the declaration. */
template <typename MixedIntoType>
class TSupportsContentAlignmentMixin
{
public:
	TSupportsContentAlignmentMixin(const EHorizontalAlignment InHAlign, const EVerticalAlignment InVAlign)
		: HAlignment(InHAlign)
		, VAlignment(InVAlign)
	{
	}

	MixedIntoType& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		return static_cast<MixedIntoType&>(*this);
	}

	MixedIntoType& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return static_cast<MixedIntoType&>(*this);
	}

	EHorizontalAlignment HAlignment;
	EVerticalAlignment VAlignment;
};

/** A slot's padding argument, given as one margin or as one, two or four numbers. */
template <typename MixedIntoType>
class TSupportsContentPaddingMixin
{
public:
	MixedIntoType& Padding(const TAttribute<FMargin> InPadding)
	{
		SlotPadding = InPadding;
		return static_cast<MixedIntoType&>(*this);
	}

	MixedIntoType& Padding(float Uniform)
	{
		SlotPadding = FMargin(Uniform);
		return static_cast<MixedIntoType&>(*this);
	}

	MixedIntoType& Padding(float Horizontal, float Vertical)
	{
		SlotPadding = FMargin(Horizontal, Vertical);
		return static_cast<MixedIntoType&>(*this);
	}

	MixedIntoType& Padding(float Left, float Top, float Right, float Bottom)
	{
		SlotPadding = FMargin(Left, Top, Right, Bottom);
		return static_cast<MixedIntoType&>(*this);
	}

	TAttribute<FMargin> SlotPadding = FMargin();
};

/** The one slot of a compound widget or a border: content, alignment and padding. */
class FSimpleSlot : public TSlotBase<FSimpleSlot>, public TSupportsContentAlignmentMixin<FSimpleSlot>, public TSupportsContentPaddingMixin<FSimpleSlot>
{
public:
	FSimpleSlot()
		: TSlotBase<FSimpleSlot>()
		, TSupportsContentAlignmentMixin<FSimpleSlot>(HAlign_Fill, VAlign_Fill)
	{
	}
};
