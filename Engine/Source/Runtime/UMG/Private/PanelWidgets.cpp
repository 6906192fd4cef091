/*
 * Panels keep their children in slots that link both ways, from slot to content and from content
 * back to its slot. Each panel makes its slots from its own slot class. The two box panels build
 * their Slate box from the children in slot order, and the text block keeps any Slate widget it
 * has already built in step with its text.
 */
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	// The index may be out of range or the slot may be null; either way the result is null rather
	// than a failure.
	return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content : nullptr;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	TArray<UWidget*> Children;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (UWidget* Child = GetChildAt(Index))
		{
			// Null children are skipped, so this array can be shorter than GetChildrenCount.
			Children.Add(Child);
		}
	}
	return Children;
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	if (!Content || Content->Slot)
	{
		return nullptr;
	}
	// GetSlotClass is virtual, so a vertical box gets a UVerticalBoxSlot here and a horizontal box
	// gets a UHorizontalBoxSlot.
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass(), NAME_None, RF_Transactional);
	NewSlot->Parent = this;
	NewSlot->Content = Content;
	Content->Slot = NewSlot;
	Slots.Add(NewSlot);
	return NewSlot;
}

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

namespace
{
	/** A box panel's Slate widget: one slot per child, in slot order. */
	template <typename BoxType>
	TSharedRef<SWidget> BuildBox(const UPanelWidget& Panel)
	{
		TSharedRef<BoxType> Box = SNew(BoxType);
		for (UWidget* Child : Panel.GetAllChildren())
		{
			// TakeWidget reuses a child's built Slate widget, so the box shows the same Slate
			// widget the child already had.
			Box->AddSlot()[Child->TakeWidget()];
		}
		return Box;
	}
}

UClass* UVerticalBox::GetSlotClass() const
{
	return UVerticalBoxSlot::StaticClass();
}

TSharedRef<SWidget> UVerticalBox::RebuildWidget()
{
	return BuildBox<SVerticalBox>(*this);
}

UClass* UHorizontalBox::GetSlotClass() const
{
	return UHorizontalBoxSlot::StaticClass();
}

TSharedRef<SWidget> UHorizontalBox::RebuildWidget()
{
	return BuildBox<SHorizontalBox>(*this);
}

void UTextBlock::SetText(FText InText)
{
	Text = InText;
	if (TSharedPtr<SWidget> Built = GetCachedWidget())
	{
		// RebuildWidget builds an STextBlock, so the built widget shows the new text without a
		// rebuild; before the first build only Text changes.
		StaticCastSharedPtr<STextBlock>(Built)->SetText(Text);
	}
}

TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
	return SNew(STextBlock).Text(Text);
}
