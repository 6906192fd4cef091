#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

/** The style set every Slate widget falls back on ("CoreStyle"). */
class SLATECORE_API FCoreStyle
{
public:
	/** The core style set, made and registered with the style registry on first use. */
	static const ISlateStyle& Get();
	static const FName& GetStyleSetName();
};
