/*
 * Defines the shared empty child list. Asking it for any child fails a check, and if execution
 * goes on, it yields the null widget.
 */
#include "Layout/Children.h"

FNoChildren FNoChildren::NoChildrenInstance;

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index)
{
	checkf(false, TEXT("A widget without children was asked for child %d."), Index);
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32 Index) const
{
	checkf(false, TEXT("A widget without children was asked for child %d."), Index);
	return SNullWidget::NullWidget;
}
