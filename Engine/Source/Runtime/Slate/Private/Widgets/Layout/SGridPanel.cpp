/*
 * Keeps grid slots ordered by layer, because every slot goes in through InsertSlot.
 */
#include "Widgets/Layout/SGridPanel.h"

SGridPanel::SGridPanel()
	: Slots(this)
{
}

void SGridPanel::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs.Slots)
	{
		InsertSlot(Slot);
	}
}

SGridPanel::FSlot& SGridPanel::Slot(int32 Column, int32 Row, Layer InLayer)
{
	// A negative column or row becomes 0.
	return *(new FSlot(FMath::Max(Column, 0), FMath::Max(Row, 0), InLayer.TheLayer));
}

SGridPanel::FSlot& SGridPanel::AddSlot(int32 Column, int32 Row, Layer InLayer)
{
	FSlot& NewSlot = Slot(Column, Row, InLayer);
	InsertSlot(&NewSlot);
	return NewSlot;
}

bool SGridPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Slots[Index].GetWidget() == SlotWidget)
		{
			Slots.RemoveAt(Index);
			return true;
		}
	}
	return false;
}

void SGridPanel::InsertSlot(FSlot* InSlot)
{
	int32 Index = 0;
	// Scanning past equal layers keeps slots of one layer in the order they were added. For layers
	// 0, 1, 1, 2, a new layer-1 slot lands at index 3.
	while (Index < Slots.Num() && Slots[Index].LayerParam <= InSlot->LayerParam)
	{
		++Index;
	}
	Slots.Insert(InSlot, Index);
}
