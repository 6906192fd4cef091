/*
 * Puts the content into the child slot with the given alignment and padding.
 */
#include "Widgets/Layout/SBox.h"

void SBox::Construct(const FArguments& InArgs)
{
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}
