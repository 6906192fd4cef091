#pragma once

#include "CoreMinimal.h"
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
		, _AutoWrapText(false)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ARGUMENT(const FTextBlockStyle*, TextStyle)
		SLATE_ATTRIBUTE(FText, ToolTipText)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("STextBlock")); }

	/** The text as shown now (a bound text is asked again). */
	const FText& GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetTextStyle(const FTextBlockStyle* InTextStyle) { TextStyle = InTextStyle ? InTextStyle : &FTextBlockStyle::GetDefault(); }
	STANDIN_TEST_HOOK const FTextBlockStyle* StandInGetTextStyle() const { return TextStyle; }

private:
	TAttribute<FText> BoundText = FText::GetEmpty();
	const FTextBlockStyle* TextStyle = nullptr;
	TAttribute<FText> ToolTipText;
	TAttribute<bool> AutoWrapText = false;
};
