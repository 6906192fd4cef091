#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "Misc/Optional.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include "Internationalization/CulturePointer.h"
#include "Internationalization/TextComparison.h"

class FText;
class FTextFormat;
class FFormatArgumentValue;

namespace ETextFlag
{
	enum Type
	{
		Transient = (1 << 0),
		CultureInvariant = (1 << 1),
		ConvertedProperty = (1 << 2),
		Immutable = (1 << 3),
		InitializedFromString = (1 << 4),
	};
}

/** How far FText::IdenticalTo looks beyond sharing the same text data. */
enum class ETextIdenticalModeFlags : uint8
{
	None = 0,
	/** Texts with the same namespace, key and source string are identical even when built apart. */
	DeepCompare = 1 << 0,
	/** Culture-invariant texts (and texts made from strings) are identical when their strings match exactly. */
	LexicalCompareInvariants = 1 << 1,
};

FORCEINLINE constexpr ETextIdenticalModeFlags operator|(ETextIdenticalModeFlags A, ETextIdenticalModeFlags B)
{
	return (ETextIdenticalModeFlags)((uint8)A | (uint8)B);
}

FORCEINLINE constexpr ETextIdenticalModeFlags operator&(ETextIdenticalModeFlags A, ETextIdenticalModeFlags B)
{
	return (ETextIdenticalModeFlags)((uint8)A & (uint8)B);
}

enum ERoundingMode
{
	/** Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2. */
	HalfToEven,
	/** Halves go away from zero: 0.5 -> 1, -0.5 -> -1. */
	HalfFromZero,
	/** Halves go toward zero: 0.5 -> 0, -0.5 -> 0. */
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

enum class ETextGender : uint8
{
	Masculine,
	Feminine,
	Neuter,
};

namespace EFormatArgumentType
{
	enum Type : uint8
	{
		Int,
		UInt,
		Float,
		Double,
		Text,
		Gender,
	};
}

/** How FText::AsNumber writes a number. The defaults group thousands and keep up to three fractional digits. */
struct CORE_API FNumberFormattingOptions
{
	FNumberFormattingOptions();

	bool AlwaysSign;
	bool UseGrouping;
	ERoundingMode RoundingMode;
	int32 MinimumIntegralDigits;
	int32 MaximumIntegralDigits;
	int32 MinimumFractionalDigits;
	int32 MaximumFractionalDigits;

	FNumberFormattingOptions& SetAlwaysSign(bool InValue) { AlwaysSign = InValue; return *this; }
	FNumberFormattingOptions& SetUseGrouping(bool InValue) { UseGrouping = InValue; return *this; }
	FNumberFormattingOptions& SetRoundingMode(ERoundingMode InValue) { RoundingMode = InValue; return *this; }
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 InValue) { MinimumIntegralDigits = InValue; return *this; }
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 InValue) { MaximumIntegralDigits = InValue; return *this; }
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 InValue) { MinimumFractionalDigits = InValue; return *this; }
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 InValue) { MaximumFractionalDigits = InValue; return *this; }

	bool IsIdentical(const FNumberFormattingOptions& Other) const;

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

/** Arguments of "{Name}" patterns. */
typedef TMap<FString, FFormatArgumentValue> FFormatNamedArguments;
/** Arguments of "{0} {1}" patterns. */
typedef TArray<FFormatArgumentValue> FFormatOrderedArguments;

/**
 * Immutable display text. Copies share one text: what it displays, and for localised literals (LOCTEXT,
 * NSLOCTEXT) the namespace and key it was declared with, which FTextInspector reads. The stand-in has no
 * translations, so a localised text always displays its source string.
 *
 * Like the engine's, FText has no operator==: compare with EqualTo (display strings, case-sensitive),
 * EqualToCaseIgnored, CompareTo (ordering) or IdenticalTo (same text).
 */
class CORE_API FText
{
public:
	FText();
	FText(const FText&) = default;
	FText(FText&&) = default;
	FText& operator=(const FText&) = default;
	FText& operator=(FText&&) = default;

	static const FText& GetEmpty();

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Val);
	/** Text that is the same in every culture: never gathered for translation. */
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	static FText AsCultureInvariant(FText Text);

	static FText AsNumber(double Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(float Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int8 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int16 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int32 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int64 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint8 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint16 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint32 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint64 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	/** 0.25 -> "25%". */
	static FText AsPercent(double Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsPercent(float Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);

	/** The display string. */
	const FString& ToString() const;
	/** The string the text was built from: the literal of a localised text, the pattern's source for a formatted one. */
	FString BuildSourceString() const;

	bool IsEmpty() const;
	bool IsEmptyOrWhitespace() const;
	bool IsNumeric() const;
	static bool IsWhitespace(const TCHAR Char);

	FText ToLower() const;
	FText ToUpper() const;
	static FText TrimPreceding(const FText& InText);
	static FText TrimTrailing(const FText& InText);
	static FText TrimPrecedingAndTrailing(const FText& InText);

	/** Orders display strings as a collator would: letters first ignoring case, then lower case before upper case. */
	int32 CompareTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	int32 CompareToCaseIgnored(const FText& Other) const;
	bool EqualTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	bool EqualToCaseIgnored(const FText& Other) const;
	bool IdenticalTo(const FText& Other, const ETextIdenticalModeFlags CompareModeFlags = ETextIdenticalModeFlags::None) const;

	bool IsTransient() const { return (Flags & ETextFlag::Transient) != 0; }
	bool IsCultureInvariant() const { return (Flags & ETextFlag::CultureInvariant) != 0; }
	bool IsInitializedFromString() const { return (Flags & ETextFlag::InitializedFromString) != 0; }
	bool IsFromStringTable() const { return false; }
	bool ShouldGatherForLocalization() const;

	static FText Format(FTextFormat Fmt, FFormatNamedArguments InArguments);
	static FText Format(FTextFormat Fmt, FFormatOrderedArguments InArguments);
	/** Fills "{0}", "{1}", ... with the arguments in order: numbers, FText or ETextGender. */
	template <typename... ArgTypes>
	static FText Format(FTextFormat Fmt, ArgTypes... Args);
	template <typename... ArgTypes>
	static FText FormatOrdered(FTextFormat Fmt, ArgTypes&&... Args);
	/** Fills "{Name}" arguments from name/value pairs: FormatNamed(Fmt, TEXT("Name"), Value, ...). */
	template <typename... ArgTypes>
	static FText FormatNamed(FTextFormat Fmt, ArgTypes&&... Args);

	static FText Join(const FText& Delimiter, const FFormatOrderedArguments& Args);
	static FText Join(const FText& Delimiter, const TArray<FText>& Args);
	template <typename... ArgTypes>
	static FText Join(const FText& Delimiter, ArgTypes... Args);

private:
	/** What copies of a text share. Never changed once built. */
	struct FTextData
	{
		FString DisplayString;
		/** The pattern's source string for formatted texts; the display string otherwise. */
		FString SourceString;
		FString Namespace;
		FString Key;
		bool bHasId = false;
	};

	explicit FText(FString&& InDisplayString, uint32 InFlags = 0);
	FText(FString&& InDisplayString, FString&& InSourceString, uint32 InFlags);
	static FText CreateLocalized(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey);

	TSharedRef<FTextData, ESPMode::ThreadSafe> Data;
	uint32 Flags;

	friend class FTextInspector;
	friend class FTextStringHelper;
	friend class FInternationalization;
	friend class FTextFormatter;
};

/** A value for one argument of FText::Format. */
class CORE_API FFormatArgumentValue
{
public:
	FFormatArgumentValue();
	FFormatArgumentValue(const int32 Value);
	FFormatArgumentValue(const uint32 Value);
	FFormatArgumentValue(const int64 Value);
	FFormatArgumentValue(const uint64 Value);
	FFormatArgumentValue(const float Value);
	FFormatArgumentValue(const double Value);
	FFormatArgumentValue(const FText& Value);
	FFormatArgumentValue(FText&& Value);
	FFormatArgumentValue(ETextGender Value);

	EFormatArgumentType::Type GetType() const { return Type; }
	int64 GetIntValue() const;
	uint64 GetUIntValue() const;
	float GetFloatValue() const;
	double GetDoubleValue() const;
	const FText& GetTextValue() const;
	ETextGender GetGenderValue() const;

	bool IdenticalTo(const FFormatArgumentValue& Other, const ETextIdenticalModeFlags CompareModeFlags) const;

	/** The value as it appears in formatted text: numbers grouped by the current culture, a gender as nothing. */
	FString ToFormattedString(const bool bInRebuildText, const bool bInRebuildAsSource) const;
	void ToFormattedString(const bool bInRebuildText, const bool bInRebuildAsSource, FString& OutResult) const;

private:
	EFormatArgumentType::Type Type;
	union
	{
		int64 IntValue;
		uint64 UIntValue;
		float FloatValue;
		double DoubleValue;
		ETextGender GenderValue;
	};
	FText TextValue;
};

/** A pattern for FText::Format: "{0}" and "{Name}" take arguments, a backtick escapes "{", "}" and itself. */
class CORE_API FTextFormat
{
public:
	FTextFormat();
	FTextFormat(const FText& InText);
	static FTextFormat FromString(const FString& InString);
	static FTextFormat FromString(FString&& InString);

	const FText& GetSourceText() const { return SourceText; }
	const FString& GetSourceString() const { return SourceText.ToString(); }
	/** Names of the arguments in the pattern, each once, in order of first use ("0", "1" for ordered ones). */
	void GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const;
	bool IdenticalTo(const FTextFormat& Other, const ETextIdenticalModeFlags CompareModeFlags) const;

private:
	FText SourceText;
};

/** Reads what a text was made from: its localisation namespace and key, flags and strings. */
class CORE_API FTextInspector
{
public:
	static bool ShouldGatherForLocalization(const FText& Text);
	/** The namespace of a localised text (LOCTEXT/NSLOCTEXT); unset for texts that have no key. */
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	static const FString* GetSourceString(const FText& Text);
	static const FString& GetDisplayString(const FText& Text);
	static uint32 GetFlags(const FText& Text);
};

/**
 * Writes a text as the engine's text literal macros and reads it back, as property export and config files do:
 * NSLOCTEXT("Namespace", "Key", "Source") for localised texts, INVTEXT("...") for culture-invariant ones and a
 * plain (optionally quoted) string for the rest. Strings are quoted with backslash escapes.
 */
class CORE_API FTextStringHelper
{
public:
	/**
	 * Reads one text from the start of Buffer. LOCTEXT("Key", "Source") takes its namespace from TextNamespace.
	 * Returns where reading stopped, or null when the buffer holds no text (OutValue is then unchanged); without
	 * bRequiresQuotes an unquoted buffer is read whole as a plain string.
	 */
	static const TCHAR* ReadFromBuffer(const TCHAR* Buffer, FText& OutValue, const TCHAR* TextNamespace = nullptr, const TCHAR* PackageNamespace = nullptr, const bool bRequiresQuotes = false);
	/** Like ReadFromBuffer, but the whole string must be one text (trailing whitespace aside). */
	static bool ReadFromString(const TCHAR* Buffer, FText& OutValue, const TCHAR* TextNamespace = nullptr, const TCHAR* PackageNamespace = nullptr, int32* OutNumCharsRead = nullptr, const bool bRequiresQuotes = false);
	/** Appends the text to Buffer; a plain string is quoted only when bRequiresQuotes. */
	static void WriteToBuffer(FString& Buffer, const FText& Value, const bool bRequiresQuotes = false, const bool bStripPackageNamespace = false);
	/** Whether the buffer starts with one of the text literal macros. */
	static bool IsComplexText(const TCHAR* Buffer);
};

/** Builds a multi-line text one line at a time, with indentation. */
class CORE_API FTextBuilder
{
public:
	void Indent();
	void Unindent();
	void AppendLine();
	void AppendLine(const FText& Text);
	void AppendLine(const FString& String);
	void AppendLine(const FName& Name);
	void AppendLineFormat(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments);
	void AppendLineFormat(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments);
	template <typename... ArgTypes>
	void AppendLineFormat(const FTextFormat& Pattern, ArgTypes... Args)
	{
		AppendLine(FText::FormatOrdered(Pattern, MoveTemp(Args)...));
	}
	void Clear();
	bool IsEmpty() const { return Lines.Num() == 0; }
	/** The lines joined by line terminators, each indented four spaces per level it was added at. */
	FText ToText() const;

private:
	TArray<FString> Lines;
	int32 IndentCount = 0;
};

template <typename... ArgTypes>
FText FText::Format(FTextFormat Fmt, ArgTypes... Args)
{
	return FormatOrdered(MoveTemp(Fmt), MoveTemp(Args)...);
}

template <typename... ArgTypes>
FText FText::FormatOrdered(FTextFormat Fmt, ArgTypes&&... Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve((int32)sizeof...(Args));
	(Arguments.Add(FFormatArgumentValue(Forward<ArgTypes>(Args))), ...);
	return Format(MoveTemp(Fmt), MoveTemp(Arguments));
}

namespace TextFormat_Private
{
	inline void AddNamed(FFormatNamedArguments&)
	{
	}

	template <typename NameType, typename ValueType, typename... RestTypes>
	void AddNamed(FFormatNamedArguments& Arguments, NameType&& Name, ValueType&& Value, RestTypes&&... Rest)
	{
		Arguments.Add(FString(Forward<NameType>(Name)), FFormatArgumentValue(Forward<ValueType>(Value)));
		AddNamed(Arguments, Forward<RestTypes>(Rest)...);
	}
}

template <typename... ArgTypes>
FText FText::FormatNamed(FTextFormat Fmt, ArgTypes&&... Args)
{
	static_assert(sizeof...(Args) % 2 == 0, "FormatNamed takes name/value pairs");
	FFormatNamedArguments Arguments;
	TextFormat_Private::AddNamed(Arguments, Forward<ArgTypes>(Args)...);
	return Format(MoveTemp(Fmt), MoveTemp(Arguments));
}

template <typename... ArgTypes>
FText FText::Join(const FText& Delimiter, ArgTypes... Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve((int32)sizeof...(Args));
	(Arguments.Add(FFormatArgumentValue(MoveTemp(Args))), ...);
	return Join(Delimiter, Arguments);
}

#include "Internationalization/Internationalization.h"
