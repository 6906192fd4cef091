/*
 * Horizontal and vertical boxes share two helpers. One makes a slot and appends or inserts it into
 * the panel's children, and the other removes the first slot holding a given widget. Each box
 * passes its orientation to SBoxPanel and names itself as the owner of its children.
 */
#include "Widgets/SBoxPanel.h"

namespace StandInBoxPanel
{
	template <typename SlotType>
	SlotType& InsertSlot(TPanelChildren<SlotType>& Children, int32 Index)
	{
		SlotType* NewSlot = new SlotType();
		// INDEX_NONE, or any index at or past the end, appends. Other negative indices clamp to 0.
		// With 3 slots, Index 5 appends and Index -3 goes first.
		if (Index == INDEX_NONE || Index >= Children.Num())
		{
			Children.Add(NewSlot);
		}
		else
		{
			Children.Insert(NewSlot, FMath::Max(Index, 0));
		}
		return *NewSlot;
	}

	template <typename SlotType>
	int32 RemoveSlot(TPanelChildren<SlotType>& Children, const TSharedRef<SWidget>& SlotWidget)
	{
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			if (Children[Index].GetWidget() == SlotWidget)
			{
				Children.RemoveAt(Index);
				// Returns the index the slot had, or INDEX_NONE when no slot held the widget.
				return Index;
			}
		}
		return INDEX_NONE;
	}
}

SHorizontalBox::SHorizontalBox()
	: SBoxPanel(Orient_Horizontal)
	, Children(this)
{
}

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs.Slots)
	{
		Children.Add(Slot);
	}
}

SHorizontalBox::FSlot& SHorizontalBox::AddSlot()
{
	return StandInBoxPanel::InsertSlot(Children, INDEX_NONE);
}

SHorizontalBox::FSlot& SHorizontalBox::InsertSlot(int32 Index)
{
	return StandInBoxPanel::InsertSlot(Children, Index);
}

int32 SHorizontalBox::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return StandInBoxPanel::RemoveSlot(Children, SlotWidget);
}

SVerticalBox::SVerticalBox()
	: SBoxPanel(Orient_Vertical)
	, Children(this)
{
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs.Slots)
	{
		Children.Add(Slot);
	}
}

SVerticalBox::FSlot& SVerticalBox::AddSlot()
{
	return StandInBoxPanel::InsertSlot(Children, INDEX_NONE);
}

SVerticalBox::FSlot& SVerticalBox::InsertSlot(int32 Index)
{
	return StandInBoxPanel::InsertSlot(Children, Index);
}

int32 SVerticalBox::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return StandInBoxPanel::RemoveSlot(Children, SlotWidget);
}
