#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Internationalization/CulturePointer.h"

class FText;

/**
 * The culture that formats numbers in text, and the maker of localised literals. The current culture starts as
 * "en" whatever the machine's locale, so texts read the same on every machine.
 */
class CORE_API FInternationalization
{
public:
	static FInternationalization& Get();
	static bool IsAvailable() { return true; }

	/** What LOCTEXT and NSLOCTEXT expand to: a text showing the literal, keeping its namespace and key. */
	static FText ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey);

	/** Makes the named culture current for language and formatting; false (and no change) when it is unknown. */
	bool SetCurrentCulture(const FString& InCultureName);
	bool SetCurrentLanguage(const FString& InCultureName) { return SetCurrentCulture(InCultureName); }
	bool SetCurrentLocale(const FString& InCultureName) { return SetCurrentCulture(InCultureName); }
	bool SetCurrentLanguageAndLocale(const FString& InCultureName) { return SetCurrentCulture(InCultureName); }
	FCultureRef GetCurrentCulture() const;
	FCultureRef GetCurrentLanguage() const { return GetCurrentCulture(); }
	FCultureRef GetCurrentLocale() const { return GetCurrentCulture(); }
	FCultureRef GetDefaultCulture() const;
	FCultureRef GetDefaultLanguage() const { return GetDefaultCulture(); }
	FCultureRef GetDefaultLocale() const { return GetDefaultCulture(); }
	FCultureRef GetInvariantCulture() const;
	/** A known culture by IETF name ("de", "en-GB": a region falls back to its language's rules); null when unknown. */
	FCulturePtr GetCulture(const FString& InCultureName) const;
	void GetCultureNames(TArray<FString>& CultureNames) const;

private:
	FInternationalization();
	struct FImpl;
	FImpl* Impl;
};

#define LOCTEXT(InKey, InTextLiteral) FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(LOCTEXT_NAMESPACE), TEXT(InKey))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(InNamespace), TEXT(InKey))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(TEXT(InTextLiteral))

#include "Internationalization/Text.h"
