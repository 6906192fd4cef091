#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"

/** A line of text, drawn in a text style (the default one unless given another). */
class SLATE_API STextBlock : public SWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _Text()
		, _TextStyle(&FTextBlockStyle::GetDefault())
		, _ColorAndOpacity()
		, _AutoWrapText(false)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ARGUMENT(const FTextBlockStyle*, TextStyle)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FText, ToolTipText)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("STextBlock")); }

	/** The text as shown now (a bound text is asked again). */
	const FText& GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetTextStyle(const FTextBlockStyle* InTextStyle) { TextStyle = InTextStyle ? InTextStyle : &FTextBlockStyle::GetDefault(); }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	void SetToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }
	STANDIN_TEST_HOOK const FTextBlockStyle* StandInGetTextStyle() const { return TextStyle; }
	/** The colour the text is drawn in now (a bound colour is asked again); unset, the parent's foreground. */
	STANDIN_TEST_HOOK FSlateColor StandInGetColorAndOpacity() const { return ColorAndOpacity.Get(FSlateColor()); }
	/** The tool tip shown over the text now. */
	STANDIN_TEST_HOOK FText StandInGetToolTipText() const { return ToolTipText.Get(FText::GetEmpty()); }

private:
	TAttribute<FText> BoundText = FText::GetEmpty();
	const FTextBlockStyle* TextStyle = nullptr;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<FText> ToolTipText;
	TAttribute<bool> AutoWrapText = false;
};
