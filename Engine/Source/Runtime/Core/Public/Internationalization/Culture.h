#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Internationalization/CulturePointer.h"
#include "Internationalization/FastDecimalFormat.h"

/**
 * A culture as number formatting needs it. The stand-in knows a handful of cultures (the invariant one, English,
 * German, French, Japanese) with their separators; FInternationalization hands them out by name.
 */
class CORE_API FCulture
{
public:
	FCulture(const FString& InName, const FString& InEnglishName, const FDecimalNumberFormattingRules& InDecimalRules, const FDecimalNumberFormattingRules& InPercentRules);

	/** The culture's IETF name, such as "en" or "en-US"; the invariant culture's name is empty. */
	const FString& GetName() const { return Name; }
	const FString& GetEnglishName() const { return EnglishName; }
	const FString& GetDisplayName() const { return EnglishName; }
	const FString& GetNativeName() const { return EnglishName; }
	/** The language part of the name: "en" for "en-US". */
	FString GetTwoLetterISOLanguageName() const;
	/** The region part of the name: "US" for "en-US", empty when there is none. */
	FString GetRegion() const;

	const FDecimalNumberFormattingRules& GetDecimalNumberFormattingRules() const { return DecimalRules; }
	const FDecimalNumberFormattingRules& GetPercentFormattingRules() const { return PercentRules; }

private:
	FString Name;
	FString EnglishName;
	FDecimalNumberFormattingRules DecimalRules;
	FDecimalNumberFormattingRules PercentRules;
};
