/*
 * Implements FText as a handle to shared, reference-counted text data (display string, source
 * string and an optional namespace/key id) plus per-handle flags. Texts are built from plain
 * strings, localized literals, or numbers formatted by FastDecimalFormat with the target culture's
 * rules. Case mapping and trimming make new texts that keep only the culture-invariant flag.
 * Comparison folds case through TextCase and can then break ties by case. Identity checks compare
 * the shared data, the id or the display string, depending on the mode flags, and FTextInspector
 * exposes the private data and flags to outside code.
 */
#include "Internationalization/Text.h"
#include "Internationalization/Culture.h"
#include "Internationalization/FastDecimalFormat.h"
#include "Internationalization/Internationalization.h"
#include "TextCase.h"
#include <cfloat>

// Defaults are no forced sign, grouping on, ties rounded to even, at least one integral digit and
// up to three fractional digits. The integral cap DBL_MAX_10_EXP + DBL_DIG + 1 is 308 + 15 + 1 =
// 324 for IEEE doubles, more than the 309 integral digits of the largest double, so it limits no
// double.
FNumberFormattingOptions::FNumberFormattingOptions()
	: AlwaysSign(false)
	, UseGrouping(true)
	, RoundingMode(HalfToEven)
	, MinimumIntegralDigits(1)
	, MaximumIntegralDigits(DBL_MAX_10_EXP + DBL_DIG + 1)
	, MinimumFractionalDigits(0)
	, MaximumFractionalDigits(3)
{
}

bool FNumberFormattingOptions::IsIdentical(const FNumberFormattingOptions& Other) const
{
	// Compares every option field one by one; a field added to the struct must be added here too,
	// or option sets that differ in it would report identical.
	return AlwaysSign == Other.AlwaysSign && UseGrouping == Other.UseGrouping && RoundingMode == Other.RoundingMode
		&& MinimumIntegralDigits == Other.MinimumIntegralDigits && MaximumIntegralDigits == Other.MaximumIntegralDigits
		&& MinimumFractionalDigits == Other.MinimumFractionalDigits && MaximumFractionalDigits == Other.MaximumFractionalDigits;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	// Function-local static, built once on the first call. FormatNumber falls back to it when
	// given no options, and argument formatting in ToFormattedString always uses it.
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	// A copy of the defaults with grouping turned off, so 12345 is written without group
	// separators.
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

namespace
{
	/** The text data every empty FText shares, so default-made texts are identical to each other. */
	template <typename DataType>
	const TSharedRef<DataType, ESPMode::ThreadSafe>& GetEmptyData()
	{
		// Allocated on the heap and never deleted, so the returned reference stays valid even
		// while other statics are being destroyed. The one data block it holds never reaches a
		// zero reference count.
		static const TSharedRef<DataType, ESPMode::ThreadSafe>* Empty = new TSharedRef<DataType, ESPMode::ThreadSafe>(MakeShared<DataType, ESPMode::ThreadSafe>());
		return *Empty;
	}

	const FCulture& ResolveCulture(const FCulturePtr& TargetCulture, FCultureRef& Holder)
	{
		if (TargetCulture.IsValid())
		{
			return *TargetCulture;
		}
		// No culture was given, so the current culture is stored in Holder; the returned reference
		// then lives as long as the caller keeps Holder.
		Holder = FInternationalization::Get().GetCurrentCulture();
		return *Holder;
	}

	template <typename ValueType>
	FString FormatNumber(ValueType Value, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture, bool bAsPercent)
	{
		// Holder must hold something because FCultureRef cannot be null. The invariant culture
		// only fills it, and ResolveCulture replaces it with the current culture when no target
		// culture is given.
		FCultureRef Holder = FInternationalization::Get().GetInvariantCulture();
		const FCulture& Culture = ResolveCulture(TargetCulture, Holder);
		// The caller has already scaled percent values by 100; only the choice of rules differs
		// here.
		const FDecimalNumberFormattingRules& Rules = bAsPercent ? Culture.GetPercentFormattingRules() : Culture.GetDecimalNumberFormattingRules();
		FString Result;
		// Null options fall back to the shared defaults with grouping.
		FastDecimalFormat::NumberToString(Value, Rules, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping(), Result);
		return Result;
	}

	bool IsAllWhitespace(const FString& String)
	{
		// An empty string has no character to fail the test, so it counts as all whitespace;
		// IsEmptyOrWhitespace and ShouldGatherForLocalization both rely on that.
		for (int32 Index = 0; Index < String.Len(); ++Index)
		{
			if (!FText::IsWhitespace(String[Index]))
			{
				return false;
			}
		}
		return true;
	}

	/** Collation order of two strings: letters compared ignoring case first, then (if asked) lower case first. */
	int32 CollateStrings(const FString& A, const FString& B, bool bCaseMatters)
	{
		// The first pass compares case-folded characters over the shorter length, so letter order
		// decides before length or case. For example, "ab" against "ABC" folds equal for two
		// characters, and then the shorter string sorts first with -1.
		const int32 Shared = A.Len() < B.Len() ? A.Len() : B.Len();
		for (int32 Index = 0; Index < Shared; ++Index)
		{
			const TCHAR FoldedA = TextCase::ToLower(A[Index]);
			const TCHAR FoldedB = TextCase::ToLower(B[Index]);
			if (FoldedA != FoldedB)
			{
				return FoldedA < FoldedB ? -1 : 1;
			}
		}
		if (A.Len() != B.Len())
		{
			return A.Len() < B.Len() ? -1 : 1;
		}
		// Reached only when both strings fold equal and have the same length, so case acts purely
		// as a tie-breaker: "apple" against "Apple" gives -1 here, and 0 when case does not
		// matter.
		if (bCaseMatters)
		{
			for (int32 Index = 0; Index < Shared; ++Index)
			{
				if (A[Index] != B[Index])
				{
					// Same letter in another case: the lower-case one sorts first.
					return A[Index] == TextCase::ToLower(A[Index]) ? -1 : 1;
				}
			}
		}
		return 0;
	}
}

// Every default-made text points at the one shared empty data block, which lets IdenticalTo match
// them by pointer.
FText::FText()
	: Data(GetEmptyData<FTextData>())
	, Flags(0)
{
}

FText::FText(FString&& InDisplayString, uint32 InFlags)
	: Data(MakeShared<FTextData, ESPMode::ThreadSafe>())
	, Flags(InFlags)
{
	// The source must be copied before the move, because MoveTemp leaves InDisplayString empty and
	// the source would then be blank.
	Data->SourceString = InDisplayString;
	Data->DisplayString = MoveTemp(InDisplayString);
}

FText::FText(FString&& InDisplayString, FString&& InSourceString, uint32 InFlags)
	: Data(MakeShared<FTextData, ESPMode::ThreadSafe>())
	, Flags(InFlags)
{
	Data->DisplayString = MoveTemp(InDisplayString);
	Data->SourceString = MoveTemp(InSourceString);
}

FText FText::CreateLocalized(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey)
{
	// Built through the string constructor, so source and display both start as the literal.
	// bHasId then marks the text as carrying the namespace and key used by IdenticalTo,
	// ShouldGatherForLocalization and NSLOCTEXT output.
	FText Result{FString(InTextLiteral)};
	Result.Data->Namespace = InNamespace;
	Result.Data->Key = InKey;
	Result.Data->bHasId = true;
	return Result;
}

const FText& FText::GetEmpty()
{
	// Heap-allocated and never deleted, so the reference outlives static destruction; it shares
	// the common empty data with every default-made text.
	static const FText* Empty = new FText();
	return *Empty;
}

FText FText::FromString(const FString& String)
{
	// The text has no id, and the InitializedFromString flag keeps it out of localization
	// gathering.
	return FText(CopyTemp(String), ETextFlag::InitializedFromString);
}

FText FText::FromString(FString&& String)
{
	return FText(MoveTemp(String), ETextFlag::InitializedFromString);
}

FText FText::FromName(const FName& Val)
{
	return FromString(Val.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	return FText(CopyTemp(String), ETextFlag::CultureInvariant);
}

FText FText::AsCultureInvariant(FString&& String)
{
	return FText(MoveTemp(String), ETextFlag::CultureInvariant);
}

// The text is taken by value and only gains the flag, so the result keeps the same shared data, id
// and other flags.
FText FText::AsCultureInvariant(FText Text)
{
	Text.Flags |= ETextFlag::CultureInvariant;
	return Text;
}

// Each overload widens its value to int64, uint64 or double by signedness before formatting; a
// null TargetCulture means the current culture is used.
FText FText::AsNumber(double Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber(Val, Options, TargetCulture, false)); }
FText FText::AsNumber(float Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((double)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(int8 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((int64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(int16 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((int64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(int32 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((int64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(int64 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber(Val, Options, TargetCulture, false)); }
FText FText::AsNumber(uint8 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((uint64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(uint16 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((uint64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(uint32 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((uint64)Val, Options, TargetCulture, false)); }
FText FText::AsNumber(uint64 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber(Val, Options, TargetCulture, false)); }
// The value is scaled by 100 first, so 0.25 is formatted as 25 with the culture's percent rules.
FText FText::AsPercent(double Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber(Val * 100.0, Options, TargetCulture, true)); }
FText FText::AsPercent(float Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture) { return FText(FormatNumber((double)Val * 100.0, Options, TargetCulture, true)); }

const FString& FText::ToString() const
{
	return Data->DisplayString;
}

// Returns a copy of the stored source string; for texts made by Format or Join that string was
// built with the invariant culture.
FString FText::BuildSourceString() const
{
	return Data->SourceString;
}

bool FText::IsEmpty() const
{
	return Data->DisplayString.IsEmpty();
}

bool FText::IsEmptyOrWhitespace() const
{
	return IsAllWhitespace(Data->DisplayString);
}

bool FText::IsNumeric() const
{
	return Data->DisplayString.IsNumeric();
}

bool FText::IsWhitespace(const TCHAR Char)
{
	// Adds further Unicode whitespace code points to the set FChar recognises, so the trimming and
	// whitespace checks treat them as spaces too.
	return FChar::IsWhitespace(Char) || Char == 0x85 || Char == 0xA0 || Char == 0x1680 || (Char >= 0x2000 && Char <= 0x200A)
		|| Char == 0x2028 || Char == 0x2029 || Char == 0x202F || Char == 0x205F || Char == 0x3000;
}

FText FText::ToLower() const
{
	// Maps one UTF-16 unit at a time through TextCase, so the length never changes. The result is
	// a new text with no id that keeps only the culture-invariant flag.
	FString Result = Data->DisplayString;
	for (int32 Index = 0; Index < Result.Len(); ++Index)
	{
		Result[Index] = TextCase::ToLower(Result[Index]);
	}
	return FText(MoveTemp(Result), Flags & ETextFlag::CultureInvariant);
}

FText FText::ToUpper() const
{
	FString Result = Data->DisplayString;
	for (int32 Index = 0; Index < Result.Len(); ++Index)
	{
		Result[Index] = TextCase::ToUpper(Result[Index]);
	}
	return FText(MoveTemp(Result), Flags & ETextFlag::CultureInvariant);
}

FText FText::TrimPreceding(const FText& InText)
{
	const FString& String = InText.ToString();
	int32 Start = 0;
	while (Start < String.Len() && IsWhitespace(String[Start]))
	{
		++Start;
	}
	// When nothing is trimmed, the input itself is returned with its id and data. Otherwise, for
	// example, "  ab" gives Start 2 and a new text "ab" without an id, and an all-whitespace
	// string trims to empty.
	return Start == 0 ? InText : FText(String.RightChop(Start), InText.Flags & ETextFlag::CultureInvariant);
}

FText FText::TrimTrailing(const FText& InText)
{
	const FString& String = InText.ToString();
	int32 End = String.Len();
	while (End > 0 && IsWhitespace(String[End - 1]))
	{
		--End;
	}
	// Mirrors TrimPreceding from the end: for "ab  ", End stops at 2 and the result keeps "ab".
	return End == String.Len() ? InText : FText(String.Left(End), InText.Flags & ETextFlag::CultureInvariant);
}

FText FText::TrimPrecedingAndTrailing(const FText& InText)
{
	return TrimTrailing(TrimPreceding(InText));
}

int32 FText::CompareTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel) const
{
	// Primary and Secondary ignore case, while Default and Tertiary or any stricter level add the
	// case tie-break; the >= test depends on the enum's numeric order.
	const bool bCaseMatters = ComparisonLevel == ETextComparisonLevel::Default || ComparisonLevel >= ETextComparisonLevel::Tertiary;
	return CollateStrings(ToString(), Other.ToString(), bCaseMatters);
}

int32 FText::CompareToCaseIgnored(const FText& Other) const
{
	return CompareTo(Other, ETextComparisonLevel::Secondary);
}

bool FText::EqualTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel) const
{
	return CompareTo(Other, ComparisonLevel) == 0;
}

bool FText::EqualToCaseIgnored(const FText& Other) const
{
	return CompareTo(Other, ETextComparisonLevel::Secondary) == 0;
}

bool FText::IdenticalTo(const FText& Other, const ETextIdenticalModeFlags CompareModeFlags) const
{
	// Texts sharing one data block, including every default-made text, are identical whatever the
	// mode.
	if (&Data.Get() == &Other.Data.Get())
	{
		return true;
	}
	// Deep compare applies only when both texts have an id; namespace, key and source must all
	// match, and the display string is not checked.
	if ((CompareModeFlags & ETextIdenticalModeFlags::DeepCompare) != ETextIdenticalModeFlags::None && Data->bHasId && Other.Data->bHasId)
	{
		return Data->Namespace.Equals(Other.Data->Namespace) && Data->Key.Equals(Other.Data->Key) && Data->SourceString.Equals(Other.Data->SourceString);
	}
	// Lexical compare applies only when neither text has an id, and it matches display strings
	// case-sensitively. A pair where only one text has an id always ends as false.
	if ((CompareModeFlags & ETextIdenticalModeFlags::LexicalCompareInvariants) != ETextIdenticalModeFlags::None && !Data->bHasId && !Other.Data->bHasId)
	{
		return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive);
	}
	return false;
}

bool FText::ShouldGatherForLocalization() const
{
	// A text is gathered only if it has an id, carries none of these three flags and has a source
	// with at least one non-whitespace character; an empty source is never gathered.
	const uint32 NotGathered = ETextFlag::CultureInvariant | ETextFlag::Transient | ETextFlag::InitializedFromString;
	return Data->bHasId && (Flags & NotGathered) == 0 && !IsAllWhitespace(Data->SourceString);
}

bool FTextInspector::ShouldGatherForLocalization(const FText& Text)
{
	return Text.ShouldGatherForLocalization();
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	// A text without an id gives an unset optional rather than an empty string.
	return Text.Data->bHasId ? TOptional<FString>(Text.Data->Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Data->bHasId ? TOptional<FString>(Text.Data->Key) : TOptional<FString>();
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	// Never null: it points into the text's shared data and stays valid while some text holds that
	// data.
	return &Text.Data->SourceString;
}

const FString& FTextInspector::GetDisplayString(const FText& Text)
{
	return Text.Data->DisplayString;
}

uint32 FTextInspector::GetFlags(const FText& Text)
{
	return Text.Flags;
}
