#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

struct FSlateBrush;

/** One child drawn on a brush (an image, a box or a plain colour), tinted with the border's background colour. */
class SLATE_API SBorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.f))
		, _BorderImage(nullptr)
		, _BorderBackgroundColor(FLinearColor(1.f, 1.f, 1.f, 1.f))
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SBorder")); }

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void SetBorderImage(const TAttribute<const FSlateBrush*>& InBorderImage) { BorderImage = InBorderImage; }
	void SetBorderBackgroundColor(const TAttribute<FSlateColor>& InColorAndOpacity) { BorderBackgroundColor = InColorAndOpacity; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.SlotPadding = InPadding; }

	// What the stand-in keeps for tests to see of how the border would draw.
	STANDIN_TEST_HOOK const FSlateBrush* StandInGetBorderImage() const { return BorderImage.Get(nullptr); }
	STANDIN_TEST_HOOK FSlateColor StandInGetBorderBackgroundColor() const { return BorderBackgroundColor.Get(FSlateColor()); }
	STANDIN_TEST_HOOK FMargin StandInGetPadding() const { return ChildSlot.SlotPadding.Get(FMargin()); }

private:
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
};
