/*
 * By default a widget reports the shared empty child list.
 */
#include "Widgets/SWidget.h"

#include "Layout/Children.h"

FChildren* SWidget::GetChildren()
{
	return &FNoChildren::NoChildrenInstance;
}
