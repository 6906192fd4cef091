#pragma once

#include "CoreMinimal.h"

/** How a widget sits across its slot's width. */
enum EHorizontalAlignment
{
	HAlign_Fill = 0,
	HAlign_Left = 1,
	HAlign_Center = 2,
	HAlign_Right = 3,
};

/** How a widget sits along its slot's height. */
enum EVerticalAlignment
{
	VAlign_Fill = 0,
	VAlign_Top = 1,
	VAlign_Center = 2,
	VAlign_Bottom = 3,
};

/** The direction a panel lays its children out in. */
enum EOrientation
{
	Orient_Horizontal,
	Orient_Vertical,
};

/** Why the keyboard focus moved to a widget. */
enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};
