#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"

class FChildren;

/**
 * A user-interface element. The stand-in draws nothing: widgets exist so that code making and keeping them runs,
 * and they keep what tests need to see (their children, the layout arguments of their slots, their visibility).
 */
class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** The widget's type name, for logs. */
	virtual FName GetType() const { return FName(TEXT("SWidget")); }
	/** Called once a frame while the widget is shown. */
	virtual void Tick(double InCurrentTime, float InDeltaTime) {}

	/** The widget's children in their slots' order; widgets without children answer an empty list. */
	virtual FChildren* GetChildren();

	EVisibility GetVisibility() const { return Visibility.Get(); }
	virtual void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = InVisibility; }

private:
	// Not EVisibility::Visible: widgets are made during static initialisation (the null widget), before it is set.
	TAttribute<EVisibility> Visibility = EVisibility();
};
