#pragma once

#include "CoreMinimal.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

/** A place in a panel that holds one child widget; panels keep their own layout arguments beside it. */
class SLATECORE_API FSlotBase
{
public:
	FSlotBase();
	explicit FSlotBase(const TSharedRef<SWidget>& InWidget);
	virtual ~FSlotBase() = default;
	FSlotBase(const FSlotBase&) = delete;
	FSlotBase& operator=(const FSlotBase&) = delete;

	void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
	/** The slot's widget; the null widget while it has none. */
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	/** Takes the widget out of the slot (which then holds the null widget); null when it held none. */
	const TSharedPtr<SWidget> DetachWidget();

private:
	TSharedRef<SWidget> Widget;
};

/** A slot of a particular panel: operator[] puts the content in and hands the slot back for the declaration. */
template <typename SlotType>
class TSlotBase : public FSlotBase
{
public:
	TSlotBase() = default;
	explicit TSlotBase(const TSharedRef<SWidget>& InWidget)
		: FSlotBase(InWidget)
	{
	}

	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		this->AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}

	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
};
