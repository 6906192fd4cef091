/*
 * Makes the core style set once, through a function-local static, and registers it under
 * CoreStyle. Later calls return that same set, so registration is never repeated.
 */
#include "Styling/CoreStyle.h"

#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

const FName& FCoreStyle::GetStyleSetName()
{
	static const FName Name(TEXT("CoreStyle"));
	return Name;
}

const ISlateStyle& FCoreStyle::Get()
{
	static const TSharedRef<FSlateStyleSet> Instance = []()
	{
		TSharedRef<FSlateStyleSet> Made = MakeShared<FSlateStyleSet>(GetStyleSetName());
		FSlateStyleRegistry::RegisterSlateStyle(*Made);
		return Made;
	}();
	return *Instance;
}
