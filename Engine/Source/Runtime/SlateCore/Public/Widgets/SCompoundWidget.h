#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

/** A widget made of other widgets: its content sits in its one child slot. */
class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	FName GetType() const override { return FName(TEXT("SCompoundWidget")); }
	FChildren* GetChildren() override { return &ChildSlot; }

	SCompoundWidget()
		: ChildSlot(this)
	{
	}

protected:
	TSupportsOneChildMixin<FSimpleSlot> ChildSlot;
};
