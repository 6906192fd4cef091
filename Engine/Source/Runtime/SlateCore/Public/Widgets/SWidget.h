#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

/**
 * A user-interface element. The stand-in draws nothing: widgets exist so that code making and keeping them runs,
 * and they keep what tests need to see.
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
};

/** A widget made of other widgets. */
class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	FName GetType() const override { return FName(TEXT("SCompoundWidget")); }
};
