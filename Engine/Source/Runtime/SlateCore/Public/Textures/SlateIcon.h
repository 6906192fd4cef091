#pragma once

#include "CoreMinimal.h"

class ISlateStyle;
struct FSlateBrush;

/** An icon named by its style set and brush; the brush is looked up when the icon is drawn. */
class SLATECORE_API FSlateIcon
{
public:
	FSlateIcon() = default;
	FSlateIcon(const FName InStyleSetName, const FName InStyleName)
		: StyleSetName(InStyleSetName)
		, StyleName(InStyleName)
		, bIsSet(true)
	{
	}

	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	bool IsSet() const { return bIsSet; }

	/** The registered style set, or null when it is not registered (any more). */
	const ISlateStyle* GetStyleSet() const;
	/** The brush to draw: the style's brush of that name, or null when the style or the brush is missing. */
	const FSlateBrush* GetIcon() const;

	bool operator==(const FSlateIcon& Other) const { return StyleSetName == Other.StyleSetName && StyleName == Other.StyleName && bIsSet == Other.bIsSet; }

private:
	FName StyleSetName;
	FName StyleName;
	bool bIsSet = false;
};
