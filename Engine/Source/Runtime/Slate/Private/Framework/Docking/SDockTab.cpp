#include "Widgets/Docking/SDockTab.h"

void SDockTab::Construct(const FArguments& InArgs)
{
	Content = InArgs._Content.Widget;
	TabLabel = InArgs._Label;
	TabIcon = InArgs._Icon;
	ToolTipText = InArgs._ToolTipText;
	TabRole = InArgs._TabRole;
	OnTabClosed = InArgs._OnTabClosed;
	OnCanCloseTab = InArgs._OnCanCloseTab;
}

bool SDockTab::RequestCloseTab()
{
	if (OnCanCloseTab.IsBound() && !OnCanCloseTab.Execute())
	{
		return false;
	}
	if (bIsClosed)
	{
		return false;
	}
	// The tab outlives its own close: the callback and the manager both get a reference to it.
	TSharedRef<SDockTab> Self = StaticCastSharedRef<SDockTab>(AsShared());
	const bool bWasOpen = bIsOpen;
	bIsOpen = false;
	bIsClosed = true;
	if (bWasOpen)
	{
		if (TSharedPtr<FTabManager> Manager = MyTabManager.Pin())
		{
			Manager->OnTabClosing(Self);
		}
	}
	OnTabClosed.ExecuteIfBound(Self);
	return true;
}
