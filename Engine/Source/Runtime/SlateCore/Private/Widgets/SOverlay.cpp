/*
 * Keeps overlay slots in ascending ZOrder, and each appended slot takes one more than the last
 * slot's ZOrder.
 */
#include "Widgets/SOverlay.h"

SOverlay::SOverlay()
	: Children(this)
{
}

void SOverlay::Construct(const FArguments& InArgs)
{
	// Declared slots keep the order given: each is placed one above the one before.
	for (FOverlaySlot* Slot : InArgs.Slots)
	{
		Slot->ZOrder = Children.Num() ? Children[Children.Num() - 1].ZOrder + 1 : 0;
		Children.Add(Slot);
	}
}

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
	FOverlaySlot* NewSlot = new FOverlaySlot();
	if (ZOrder == INDEX_NONE)
	{
		NewSlot->ZOrder = Children.Num() ? Children[Children.Num() - 1].ZOrder + 1 : 0;
		Children.Add(NewSlot);
		return *NewSlot;
	}
	int32 Index = 0;
	// Steps past every slot whose ZOrder is up to the given one, so the new slot goes after slots
	// of equal ZOrder. With ZOrders 0, 2, 2, 5, a new ZOrder 2 lands at index 3.
	while (Index < Children.Num() && Children[Index].ZOrder <= ZOrder)
	{
		++Index;
	}
	NewSlot->ZOrder = ZOrder;
	Children.Insert(NewSlot, Index);
	return *NewSlot;
}

void SOverlay::RemoveSlot(int32 ZOrder)
{
	if (ZOrder == INDEX_NONE)
	{
		if (Children.Num())
		{
			Children.RemoveAt(Children.Num() - 1);
		}
		return;
	}
	// Walks backwards so that removing one slot does not skip the next, and removes every slot
	// with that ZOrder.
	for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
	{
		if (Children[Index].ZOrder == ZOrder)
		{
			Children.RemoveAt(Index);
		}
	}
}

bool SOverlay::RemoveSlot(TSharedRef<SWidget> Widget)
{
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget() == Widget)
		{
			Children.RemoveAt(Index);
			return true;
		}
	}
	return false;
}
