/*
 * Copies the text block's arguments into its state.
 */
#include "Widgets/Text/STextBlock.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	// Unset text becomes empty text, so BoundText is set after construction.
	BoundText = InArgs._Text.IsSet() ? InArgs._Text : TAttribute<FText>(FText::GetEmpty());
	SetTextStyle(InArgs._TextStyle);
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ToolTipText = InArgs._ToolTipText;
	AutoWrapText = InArgs._AutoWrapText;
}
