/*
 * Visibility values are bit sets, with separate flags for visible, collapsed and hidden, and for
 * whether the widget and its children take hit tests. The public constants combine these flags,
 * and the queries each test a single bit.
 */
#pragma once

#include "CoreMinimal.h"

/**
 * Whether a widget shows and takes part in hit testing. Collapsed widgets take no space; hidden ones keep theirs.
 * Compared as values: EVisibility::Collapsed and friends are the only ones there are.
 */
struct SLATECORE_API EVisibility
{
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	static const EVisibility All;

	/* A default-made value equals Visible. */
	EVisibility()
		: Value(VIS_Visible)
	{
	}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

	/* For example, HitTestInvisible is just the visible bit. IsVisible is true for it, while
	   IsHitTestVisible and AreChildrenHitTestVisible are false. SelfHitTestInvisible adds the
	   children bit back. */
	bool IsVisible() const { return (Value & VIS_Visible) != 0; }
	bool IsHitTestVisible() const { return (Value & VISPRIVATE_SelfHitTestVisible) != 0; }
	bool AreChildrenHitTestVisible() const { return (Value & VISPRIVATE_ChildrenHitTestVisible) != 0; }
	FString ToString() const;

private:
	enum EPrivateFlags : uint8
	{
		VISPRIVATE_Visible = 0x1 << 0,
		VISPRIVATE_Collapsed = 0x1 << 1,
		VISPRIVATE_Hidden = 0x1 << 2,
		VISPRIVATE_SelfHitTestVisible = 0x1 << 3,
		VISPRIVATE_ChildrenHitTestVisible = 0x1 << 4,

		VIS_Visible = VISPRIVATE_Visible | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_Collapsed = VISPRIVATE_Collapsed,
		VIS_Hidden = VISPRIVATE_Hidden,
		VIS_HitTestInvisible = VISPRIVATE_Visible,
		VIS_SelfHitTestInvisible = VISPRIVATE_Visible | VISPRIVATE_ChildrenHitTestVisible,
		/* All sets every flag, so each query answers true for it. */
		VIS_All = VISPRIVATE_Visible | VISPRIVATE_Hidden | VISPRIVATE_Collapsed | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
	};

	explicit EVisibility(EPrivateFlags InValue)
		: Value(InValue)
	{
	}

	EPrivateFlags Value;
};
