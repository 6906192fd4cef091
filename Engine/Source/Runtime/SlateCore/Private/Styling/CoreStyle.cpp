#include "Styling/CoreStyle.h"

#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
	TSharedPtr<FSlateStyleSet>& CoreStyleInstance()
	{
		static TSharedPtr<FSlateStyleSet> Instance;
		return Instance;
	}
}

const FName& FCoreStyle::GetStyleSetName()
{
	static const FName Name(TEXT("CoreStyle"));
	return Name;
}

const ISlateStyle& FCoreStyle::Get()
{
	TSharedPtr<FSlateStyleSet>& Instance = CoreStyleInstance();
	if (!Instance.IsValid())
	{
		Instance = MakeShared<FSlateStyleSet>(GetStyleSetName());
		FSlateStyleRegistry::RegisterSlateStyle(*Instance);
	}
	return *Instance;
}

void FCoreStyle::ResetToDefault()
{
	TSharedPtr<FSlateStyleSet>& Instance = CoreStyleInstance();
	if (Instance.IsValid())
	{
		FSlateStyleRegistry::UnRegisterSlateStyle(*Instance);
		Instance.Reset();
	}
	Get();
}

bool FCoreStyle::IsStyleAvailable()
{
	return CoreStyleInstance().IsValid();
}
