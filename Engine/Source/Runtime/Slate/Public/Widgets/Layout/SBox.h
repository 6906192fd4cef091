/*
 * Wraps a single child in the compound widget's ChildSlot, whose alignment and padding place it.
 * The setters change that one slot directly, and the arguments default to filling both axes with
 * zero padding.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** One child, placed in the box's area by its alignment and padding. */
class SLATE_API SBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBox)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.f))
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SBox")); }

	/* ChildSlot's operator[] replaces whatever widget the slot held before. */
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.HAlign(HAlign); }
	void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.VAlign(VAlign); }

	/* These read back what SetHAlign and SetVAlign last stored in the slot. */
	STANDIN_TEST_HOOK EHorizontalAlignment StandInGetHAlign() const { return ChildSlot.HAlignment; }
	STANDIN_TEST_HOOK EVerticalAlignment StandInGetVAlign() const { return ChildSlot.VAlignment; }
};
