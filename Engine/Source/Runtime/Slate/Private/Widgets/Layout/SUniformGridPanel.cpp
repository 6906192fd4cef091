/*
 * Holds uniform grid slots in Children in the order they were added, with padding and minimum slot
 * sizes taken from the arguments.
 */
#include "Widgets/Layout/SUniformGridPanel.h"

SUniformGridPanel::SUniformGridPanel()
	: Children(this)
{
}

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	SlotPadding = InArgs._SlotPadding;
	MinDesiredSlotWidth = InArgs._MinDesiredSlotWidth;
	MinDesiredSlotHeight = InArgs._MinDesiredSlotHeight;
	for (FSlot* Slot : InArgs.Slots)
	{
		Children.Add(Slot);
	}
}

SUniformGridPanel::FSlot& SUniformGridPanel::AddSlot(int32 Column, int32 Row)
{
	FSlot& NewSlot = Slot(Column, Row);
	Children.Add(&NewSlot);
	return NewSlot;
}

bool SUniformGridPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	// Removes only the first slot holding the widget; returns false when no slot holds it.
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget() == SlotWidget)
		{
			Children.RemoveAt(Index);
			return true;
		}
	}
	return false;
}
