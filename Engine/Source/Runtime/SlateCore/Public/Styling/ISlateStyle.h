#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

/** A named set of brushes that widgets look up by name. */
class SLATECORE_API ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;
	/** The brush of this name, or the style's default (empty) brush when it has none. */
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	/** The brush of this name, or null when the style has none. */
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const FSlateBrush* const DefaultBrush = nullptr) const = 0;
	/** The default brush that GetBrush answers for names it does not know. */
	virtual const FSlateBrush* GetDefaultBrush() const = 0;

	/** A style name made of a first part and a specifier such as ".Icon" (the specifier may be null). */
	static const FName Join(FName A, const ANSICHAR* B)
	{
		if (B == nullptr)
		{
			return A;
		}
		return FName(*(A.ToString() + FString(ANSI_TO_TCHAR(B))));
	}
};
