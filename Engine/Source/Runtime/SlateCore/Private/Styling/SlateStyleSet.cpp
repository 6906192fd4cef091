/*
 * Stores brushes by name in a map that the style set owns. Set deletes any older brush of the same
 * name, and the destructor deletes all of them. Lookups join name and specifier into one key.
 */
#include "Styling/SlateStyle.h"

#include "Misc/Paths.h"

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName)
	: StyleSetName(InStyleSetName)
{
	// The default brush draws nothing, so GetBrush's fallback for an unknown name is invisible.
	DefaultBrush.ImageType = ESlateBrushImageType::NoImage;
	DefaultBrush.DrawAs = ESlateBrushDrawType::NoDrawType;
}

FSlateStyleSet::~FSlateStyleSet()
{
	for (TPair<FName, FSlateBrush*>& Entry : BrushResources)
	{
		delete Entry.Value;
	}
	BrushResources.Empty();
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FSlateBrush* Brush = GetOptionalBrush(PropertyName, Specifier, nullptr);
	return Brush ? Brush : &DefaultBrush;
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier, const FSlateBrush* const InDefaultBrush) const
{
	// For example, PropertyName "Button" with specifier ".Icon" is looked up as "Button.Icon".
	const FName Key = Specifier ? FName(*(PropertyName.ToString() + ANSI_TO_TCHAR(Specifier))) : PropertyName;
	FSlateBrush* const* Found = BrushResources.Find(Key);
	return Found ? *Found : InDefaultBrush;
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	FString Path = FPaths::Combine(ContentRootDir, RelativePath);
	if (Extension)
	{
		Path += Extension;
	}
	return Path;
}

void FSlateStyleSet::Set(const FName PropertyName, FSlateBrush* InBrush)
{
	if (FSlateBrush** Existing = BrushResources.Find(PropertyName))
	{
		delete *Existing;
		*Existing = InBrush;
		return;
	}
	BrushResources.Add(PropertyName, InBrush);
}
