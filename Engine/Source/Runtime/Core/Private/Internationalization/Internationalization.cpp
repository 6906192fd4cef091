/*
 * Keeps a small fixed set of language cultures and an invariant culture, each with decimal and
 * percent number rules, behind one mutex in FImpl. Find resolves names and also makes and caches
 * regional cultures from their language's rules. The current and default cultures start as the
 * first language, English, and SetCurrentCulture changes the current one only for names Find
 * resolves.
 */
#include "Internationalization/Internationalization.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Text.h"
#include <mutex>

namespace
{
	// Only the two separators are set; every other rule keeps its default.
	FDecimalNumberFormattingRules MakeRules(TCHAR Grouping, TCHAR Decimal)
	{
		FDecimalNumberFormattingRules Rules;
		Rules.GroupingSeparatorCharacter = Grouping;
		Rules.DecimalSeparatorCharacter = Decimal;
		return Rules;
	}

	// Percent rules are the decimal rules with the given suffix on both positive and negative
	// values.
	FDecimalNumberFormattingRules MakePercentRules(const FDecimalNumberFormattingRules& DecimalRules, const TCHAR* Suffix)
	{
		FDecimalNumberFormattingRules Rules = DecimalRules;
		Rules.PositiveSuffixString = Suffix;
		Rules.NegativeSuffixString = Suffix;
		return Rules;
	}

	FCultureRef MakeCulture(const TCHAR* Name, const TCHAR* EnglishName, TCHAR Grouping, TCHAR Decimal, const TCHAR* PercentSuffix)
	{
		const FDecimalNumberFormattingRules Decimals = MakeRules(Grouping, Decimal);
		return MakeShared<FCulture, ESPMode::ThreadSafe>(FString(Name), FString(EnglishName), Decimals, MakePercentRules(Decimals, PercentSuffix));
	}
}

FCulture::FCulture(const FString& InName, const FString& InEnglishName, const FDecimalNumberFormattingRules& InDecimalRules, const FDecimalNumberFormattingRules& InPercentRules)
	: Name(InName)
	, EnglishName(InEnglishName)
	, DecimalRules(InDecimalRules)
	, PercentRules(InPercentRules)
{
}

FString FCulture::GetTwoLetterISOLanguageName() const
{
	FString Language;
	// Only the part before a "-": "en-US" gives "en", and a name without one is returned whole.
	return Name.Split(TEXT("-"), &Language, nullptr) ? Language : Name;
}

FString FCulture::GetRegion() const
{
	FString Region;
	// The part after the "-": "en-US" gives "US", and "en" gives an empty string.
	return Name.Split(TEXT("-"), nullptr, &Region) ? Region : FString();
}

struct FInternationalization::FImpl
{
	// Guards Current, Default and Regional, which Find may grow; every caller of Find holds it.
	mutable std::mutex Mutex;
	FCultureRef Invariant = MakeCulture(TEXT(""), TEXT("Invariant Language (Invariant Country)"), ',', '.', TEXT("%"));
	/** The cultures whose number rules the stand-in knows, by language. */
	TArray<FCultureRef> Languages = {
		MakeCulture(TEXT("en"), TEXT("English"), ',', '.', TEXT("%")),
		MakeCulture(TEXT("de"), TEXT("German"), '.', ',', TEXT("\u00A0%")),
		MakeCulture(TEXT("fr"), TEXT("French"), 0x202F, ',', TEXT("\u202F%")),
		MakeCulture(TEXT("ja"), TEXT("Japanese"), ',', '.', TEXT("%")),
	};
	/** Cultures with a region made on first request, so each name keeps one culture object. */
	mutable TArray<FCultureRef> Regional;
	// The first entry of Languages, "en".
	FCultureRef Default = Languages[0];
	FCultureRef Current = Languages[0];

	// Underscores count as dashes, so "de_AT" looks up "de-AT". An empty name gives the invariant
	// culture. Otherwise a known language or cached regional culture is returned. Failing that,
	// the language part picks a known language whose rules are copied into a new culture kept in
	// Regional, and an unknown language gives null.
	FCulturePtr Find(const FString& InName) const
	{
		FString Name = InName.Replace(TEXT("_"), TEXT("-"));
		if (Name.IsEmpty())
		{
			return Invariant;
		}
		for (const FCultureRef& Culture : Languages)
		{
			if (Culture->GetName() == Name)
			{
				return Culture;
			}
		}
		for (const FCultureRef& Culture : Regional)
		{
			if (Culture->GetName() == Name)
			{
				return Culture;
			}
		}
		FString Language;
		if (!Name.Split(TEXT("-"), &Language, nullptr))
		{
			return nullptr;
		}
		for (const FCultureRef& Culture : Languages)
		{
			if (Culture->GetName() == Language)
			{
				FCultureRef Made = MakeShared<FCulture, ESPMode::ThreadSafe>(Name, Culture->GetEnglishName(), Culture->GetDecimalNumberFormattingRules(), Culture->GetPercentFormattingRules());
				Regional.Add(Made);
				return Made;
			}
		}
		return nullptr;
	}
};

FInternationalization::FInternationalization()
	: Impl(new FImpl())
{
}

FInternationalization& FInternationalization::Get()
{
	// Never destroyed: texts formatted during static destruction still find their culture.
	static FInternationalization* Instance = new FInternationalization();
	return *Instance;
}

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey)
{
	return FText::CreateLocalized(InTextLiteral, InNamespace, InKey);
}

bool FInternationalization::SetCurrentCulture(const FString& InCultureName)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	const FCulturePtr Culture = Impl->Find(InCultureName);
	if (!Culture.IsValid())
	{
		// An unknown name leaves the current culture unchanged.
		return false;
	}
	Impl->Current = Culture.ToSharedRef();
	return true;
}

FCultureRef FInternationalization::GetCurrentCulture() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->Current;
}

FCultureRef FInternationalization::GetDefaultCulture() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->Default;
}

FCultureRef FInternationalization::GetInvariantCulture() const
{
	// Read without the lock because Invariant is never reassigned after construction.
	return Impl->Invariant;
}

FCulturePtr FInternationalization::GetCulture(const FString& InCultureName) const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->Find(InCultureName);
}

// Lists only the fixed languages, not regional cultures made on request or the invariant culture.
void FInternationalization::GetCultureNames(TArray<FString>& CultureNames) const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	CultureNames.Reset();
	for (const FCultureRef& Culture : Impl->Languages)
	{
		CultureNames.Add(Culture->GetName());
	}
}
