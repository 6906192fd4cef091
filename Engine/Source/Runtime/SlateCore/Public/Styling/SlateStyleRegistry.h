#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

/** The process-wide list of style sets that widgets and icons find by name. */
class SLATECORE_API FSlateStyleRegistry
{
public:
	/** Adds a style set; a second set under a name already registered is refused with an ensure. */
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const FName StyleSetName);
	/** The registered style set of that name, or null. */
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
	/** The names of every registered style set. */
	static void GetAllStyleNames(TArray<FName>& OutStyleNames);
};
