/*
 * Keeps a global map from style-set name to a style set that the caller still owns, and icons
 * resolve their brush through it. Registering a taken name is refused with an ensure, and looking
 * up an unknown name gives null.
 */
#include "Styling/SlateStyleRegistry.h"

#include "Misc/AssertionMacros.h"
#include "Styling/ISlateStyle.h"
#include "Textures/SlateIcon.h"

namespace
{
	// The map is a function-local static, so it exists before any static style set registers
	// itself.
	TMap<FName, const ISlateStyle*>& GetRegisteredStyles()
	{
		static TMap<FName, const ISlateStyle*> Styles;
		return Styles;
	}
}

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName& Name = InSlateStyle.GetStyleSetName();
	if (!ensureMsgf(!GetRegisteredStyles().Contains(Name), TEXT("A style set named %s is already registered."), *Name.ToString()))
	{
		return;
	}
	GetRegisteredStyles().Add(Name, &InSlateStyle);
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName& Name = InSlateStyle.GetStyleSetName();
	const ISlateStyle** Found = GetRegisteredStyles().Find(Name);
	// The entry is removed only when it points at this very object, so unregistering a different
	// set of the same name leaves the registered one in place.
	if (Found && *Found == &InSlateStyle)
	{
		GetRegisteredStyles().Remove(Name);
	}
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	GetRegisteredStyles().Remove(StyleSetName);
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	const ISlateStyle** Found = GetRegisteredStyles().Find(InSlateStyleName);
	return Found ? *Found : nullptr;
}

void FSlateStyleRegistry::GetAllStyleNames(TArray<FName>& OutStyleNames)
{
	GetRegisteredStyles().GetKeys(OutStyleNames);
}

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetOptionalBrush(StyleName) : nullptr;
}
