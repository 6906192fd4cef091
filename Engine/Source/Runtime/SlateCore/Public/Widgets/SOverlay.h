#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children stacked on top of each other, in the order of their slots' Z order (later ones on top). */
class SLATECORE_API SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TSlotBase<FOverlaySlot>, public TSupportsContentAlignmentMixin<FOverlaySlot>, public TSupportsContentPaddingMixin<FOverlaySlot>
	{
	public:
		FOverlaySlot()
			: TSlotBase<FOverlaySlot>()
			, TSupportsContentAlignmentMixin<FOverlaySlot>(HAlign_Fill, VAlign_Fill)
		{
		}

		int32 ZOrder = 0;
	};

	SLATE_BEGIN_ARGS(SOverlay)
	{
		_Visibility = EVisibility::SelfHitTestInvisible;
	}
		SLATE_SUPPORTS_SLOT(SOverlay::FOverlaySlot)
	SLATE_END_ARGS()

	SOverlay();
	void Construct(const FArguments& InArgs);

	FName GetType() const override { return FName(TEXT("SOverlay")); }
	FChildren* GetChildren() override { return &Children; }

	/** A new slot, made for a declaration's operator+. */
	static FOverlaySlot& Slot() { return *(new FOverlaySlot()); }

	/** Adds a slot above those of lower or equal Z order; INDEX_NONE puts it on top of all. */
	FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
	/** Removes the slots of that Z order, or the top one for INDEX_NONE. */
	void RemoveSlot(int32 ZOrder = INDEX_NONE);
	/** Removes the slot holding the widget; false when none does. */
	bool RemoveSlot(TSharedRef<SWidget> Widget);
	void ClearChildren() { Children.Empty(); }
	int32 GetNumWidgets() const { return Children.Num(); }

protected:
	TPanelChildren<FOverlaySlot> Children;
};
