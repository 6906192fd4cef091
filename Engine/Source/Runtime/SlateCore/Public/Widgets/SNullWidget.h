#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

/** The widget that stands for "no content": slots start with it. */
class SLATECORE_API SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};
