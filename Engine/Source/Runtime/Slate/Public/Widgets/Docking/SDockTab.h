#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** What a tab is: the major tabs hold whole editors, panels live inside them, nomad tabs go anywhere. */
enum ETabRole : uint8
{
	MajorTab,
	PanelTab,
	NomadTab,
	DocumentTab,
	NumTabRoles
};

/**
 * A tab: a label, an icon and one content widget. A tab manager opens it through a spawner; RequestCloseTab closes it,
 * which runs its OnTabClosed callback and takes it off its manager's open tabs.
 */
class SLATE_API SDockTab : public SCompoundWidget
{
	friend class FTabManager;

public:
	DECLARE_DELEGATE_OneParam(FOnTabClosedCallback, TSharedRef<SDockTab>);
	DECLARE_DELEGATE_RetVal(bool, FCanCloseTab);

	SLATE_BEGIN_ARGS(SDockTab)
		: _Label()
		, _Icon(nullptr)
		, _TabRole(ETabRole::PanelTab)
		, _ShouldAutosize(false)
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(FText, Label)
		SLATE_ARGUMENT(const FSlateBrush*, Icon)
		SLATE_ARGUMENT(ETabRole, TabRole)
		SLATE_ARGUMENT(bool, ShouldAutosize)
		SLATE_ATTRIBUTE(FText, ToolTipText)
		SLATE_EVENT(FOnTabClosedCallback, OnTabClosed)
		SLATE_EVENT(FCanCloseTab, OnCanCloseTab)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SDockTab")); }

	void SetContent(TSharedRef<SWidget> InContent) { Content = InContent; }
	TSharedRef<SWidget> GetContent() { return Content; }

	void SetLabel(const TAttribute<FText>& InTabLabel) { TabLabel = InTabLabel; }
	FText GetTabLabel() const { return TabLabel.Get(FText::GetEmpty()); }

	void SetTabIcon(const TAttribute<const FSlateBrush*> InTabIcon) { TabIcon = InTabIcon; }
	const FSlateBrush* GetTabIcon() const { return TabIcon.Get(nullptr); }

	void SetTabToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }
	FText GetTabToolTipText() const { return ToolTipText.Get(FText::GetEmpty()); }

	/** Replaces the callback run when the tab closes. */
	void SetOnTabClosed(const FOnTabClosedCallback& InDelegate) { OnTabClosed = InDelegate; }
	void SetCanCloseTab(const FCanCloseTab& InOnTabClosing) { OnCanCloseTab = InOnTabClosing; }

	ETabRole GetTabRole() const { return TabRole; }
	/** The spawner id the tab was opened with; empty for a tab no manager opened. */
	FTabId GetLayoutIdentifier() const { return LayoutIdentifier; }
	TSharedPtr<FTabManager> GetTabManagerPtr() const { return MyTabManager.Pin(); }

	/** Whether the tab is open: opened by a manager and not closed since. */
	bool IsOpen() const { return bIsOpen; }

	/** Closes the tab unless its can-close callback refuses or it is closed already; true when it closed. */
	bool RequestCloseTab();

private:
	TSharedRef<SWidget> Content = SNullWidget::NullWidget;
	TAttribute<FText> TabLabel;
	TAttribute<const FSlateBrush*> TabIcon;
	TAttribute<FText> ToolTipText;
	ETabRole TabRole = ETabRole::PanelTab;
	FOnTabClosedCallback OnTabClosed;
	FCanCloseTab OnCanCloseTab;
	FTabId LayoutIdentifier;
	TWeakPtr<FTabManager> MyTabManager;
	bool bIsOpen = false;
	bool bIsClosed = false;
};
