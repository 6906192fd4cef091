/*
 * Slots start out holding the null widget, never an empty reference, so DetachWidget treats the
 * null widget as holding nothing.
 */
#include "SlotBase.h"

FSlotBase::FSlotBase()
	: Widget(SNullWidget::NullWidget)
{
}

FSlotBase::FSlotBase(const TSharedRef<SWidget>& InWidget)
	: Widget(InWidget)
{
}

const TSharedPtr<SWidget> FSlotBase::DetachWidget()
{
	if (Widget == SNullWidget::NullWidget)
	{
		return nullptr;
	}
	TSharedPtr<SWidget> Detached = Widget;
	Widget = SNullWidget::NullWidget;
	return Detached;
}
