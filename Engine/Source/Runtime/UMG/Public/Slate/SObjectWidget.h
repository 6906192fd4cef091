#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/SCompoundWidget.h"

class UUserWidget;

/** The Slate widget that shows a user widget. */
class UMG_API SObjectWidget : public SCompoundWidget
{
public:
	explicit SObjectWidget(UUserWidget* InWidgetObject);

	FName GetType() const override { return FName(TEXT("SObjectWidget")); }
	/** The user widget shown, or null once it is gone. */
	UUserWidget* GetWidgetObject() const;
	/** What the user widget shows: its tree's root widget. */
	void SetContent(const TSharedRef<SWidget>& InContent);

private:
	TWeakObjectPtr<UUserWidget> WidgetObject;
};
