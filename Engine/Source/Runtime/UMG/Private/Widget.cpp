#include "Components/Widget.h"
#include "Components/PanelSlot.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/SNullWidget.h"

TSharedRef<SWidget> UWidget::TakeWidget()
{
	if (!MyWidget.IsValid())
	{
		if (bBuildingWidget)
		{
			return SNullWidget::NullWidget;
		}
		TGuardValue<bool> Building(bBuildingWidget, true);
		MyWidget = RebuildWidget();
	}
	return MyWidget.ToSharedRef();
}

TSharedRef<SWidget> UWidget::RebuildWidget()
{
	return MakeShared<SCompoundWidget>();
}

UPanelWidget* UWidget::GetParent() const
{
	return Slot ? Slot->Parent : nullptr;
}

void UWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	MyWidget.Reset();
}

void UWidget::InvalidateLayoutAndVolatility()
{
	// The stand-in lays nothing out: there is no cached layout to drop.
}

void UWidget::ForceLayoutPrepass()
{
	// The stand-in lays nothing out: there is no desired size to compute.
}
