/*
 * Formats text patterns. WalkPattern splits a pattern into literal runs and "{Name}" arguments,
 * and FormatString appends the literals and asks an IArgumentLookup for each argument's value.
 * Format runs this twice: on the display string with the current culture, and on the source string
 * with the invariant culture. Ordered arguments treat names as decimal indices, and named
 * arguments look them up in a map. FFormatArgumentValue holds one typed value, converts between
 * numeric types on read and writes itself into the strings these formatters and Join build.
 */
#include "TextFormatter.h"
#include "Internationalization/Culture.h"
#include "Internationalization/FastDecimalFormat.h"
#include "Internationalization/Internationalization.h"

namespace
{
	constexpr TCHAR EscapeChar = '`';
	constexpr TCHAR ArgStartChar = '{';
	constexpr TCHAR ArgEndChar = '}';

	bool IsEscapable(TCHAR Char)
	{
		return Char == ArgStartChar || Char == ArgEndChar || Char == EscapeChar;
	}

	/**
	 * Walks a pattern, handing literal runs and argument names to the visitor. An argument is "{" then at least
	 * one character up to the next "}" with no "{" in between; anything else is literal text.
	 */
	template <typename LiteralVisitor, typename ArgumentVisitor>
	void WalkPattern(const FString& Pattern, LiteralVisitor&& OnLiteral, ArgumentVisitor&& OnArgument)
	{
		const int32 Length = Pattern.Len();
		const TCHAR* Chars = *Pattern;
		int32 Index = 0;
		while (Index < Length)
		{
			const TCHAR Char = Chars[Index];
			// A backtick escapes only "{", "}" or another backtick, so "`{" emits "{"; before any
			// other character, or at the very end, the backtick itself is literal.
			if (Char == EscapeChar && Index + 1 < Length && IsEscapable(Chars[Index + 1]))
			{
				OnLiteral(Chars + Index + 1, 1);
				Index += 2;
				continue;
			}
			if (Char == ArgStartChar)
			{
				int32 End = Index + 1;
				// Scanning stops at "{" as well as "}", so in "{a{b}" the first brace is literal
				// and "{b}" is the argument.
				while (End < Length && Chars[End] != ArgEndChar && Chars[End] != ArgStartChar)
				{
					++End;
				}
				// An argument needs a closing brace and at least one character inside it. For "{}"
				// or an unclosed "{", only the opening brace is emitted as literal and scanning
				// resumes right after it.
				if (End < Length && Chars[End] == ArgEndChar && End > Index + 1)
				{
					// The name is passed without braces, together with the whole "{Name}" span, so
					// a caller can write the argument back unchanged.
					OnArgument(FString(End - Index - 1, Chars + Index + 1), Chars + Index, End - Index + 1);
					Index = End + 1;
					continue;
				}
			}
			OnLiteral(Chars + Index, 1);
			++Index;
		}
	}

	bool ParseIndex(const FString& Name, int32& OutIndex)
	{
		// At most nine digits keeps the value below 1,000,000,000 and inside int32. Names that are
		// empty, signed or contain other characters are not indices: "01" gives 1, while "-1"
		// fails.
		if (Name.IsEmpty() || Name.Len() > 9)
		{
			return false;
		}
		int32 Value = 0;
		for (int32 i = 0; i < Name.Len(); ++i)
		{
			if (!FChar::IsDigit(Name[i]))
			{
				return false;
			}
			Value = Value * 10 + (Name[i] - '0');
		}
		OutIndex = Value;
		return true;
	}

	struct FOrderedLookup : FTextFormatter::IArgumentLookup
	{
		const FFormatOrderedArguments& Arguments;
		explicit FOrderedLookup(const FFormatOrderedArguments& InArguments)
			: Arguments(InArguments)
		{
		}
		const FFormatArgumentValue* Find(const FString& Name) const override
		{
			int32 Index = INDEX_NONE;
			// An unparsable or out-of-range index gives null, so "{5}" with three arguments stays
			// in the result as written.
			return ParseIndex(Name, Index) && Arguments.IsValidIndex(Index) ? &Arguments[Index] : nullptr;
		}
	};

	struct FNamedLookup : FTextFormatter::IArgumentLookup
	{
		const FFormatNamedArguments& Arguments;
		explicit FNamedLookup(const FFormatNamedArguments& InArguments)
			: Arguments(InArguments)
		{
		}
		const FFormatArgumentValue* Find(const FString& Name) const override
		{
			return Arguments.Find(Name);
		}
	};
}

FString FTextFormatter::FormatString(const FString& Pattern, const IArgumentLookup& Lookup, bool bAsSource)
{
	FString Result;
	// Reserves the pattern length as a first guess; argument values can make the result longer or
	// shorter.
	Result.Reserve(Pattern.Len());
	WalkPattern(
		Pattern,
		[&Result](const TCHAR* Chars, int32 Count) { Result.Append(Chars, Count); },
		[&Result, &Lookup, bAsSource](const FString& Name, const TCHAR* Written, int32 WrittenLen)
		{
			if (const FFormatArgumentValue* Value = Lookup.Find(Name))
			{
				// bAsSource selects the source string for text values and the invariant culture
				// for numbers.
				Value->ToFormattedString(false, bAsSource, Result);
			}
			else
			{
				Result.Append(Written, WrittenLen);
			}
		});
	return Result;
}

FText FTextFormatter::Format(const FTextFormat& Fmt, const IArgumentLookup& Lookup)
{
	const FText& Pattern = Fmt.GetSourceText();
	FString Display = FormatString(Pattern.ToString(), Lookup, false);
	// Display and source are formatted separately. The result has flags 0 and no id, so it is not
	// gathered.
	FString Source = FormatString(Pattern.BuildSourceString(), Lookup, true);
	return FText(MoveTemp(Display), MoveTemp(Source), 0);
}

void FTextFormatter::GetArgumentNames(const FString& Pattern, TArray<FString>& OutNames)
{
	// The literal visitor does nothing; names are collected in order of first appearance.
	WalkPattern(
		Pattern,
		[](const TCHAR*, int32) {},
		[&OutNames](const FString& Name, const TCHAR*, int32)
		{
			// Names that differ only in case are one argument, as the named-argument map treats them.
			if (!OutNames.Contains(Name))
			{
				OutNames.Add(Name);
			}
		});
}

FText FTextFormatter::Join(const FText& Delimiter, const FFormatOrderedArguments& Args)
{
	FString Display;
	FString Source;
	for (int32 Index = 0; Index < Args.Num(); ++Index)
	{
		// The delimiter goes only between values. No arguments give empty strings, and a single
		// argument gives just its value.
		if (Index > 0)
		{
			Display += Delimiter.ToString();
			Source += Delimiter.BuildSourceString();
		}
		Args[Index].ToFormattedString(false, false, Display);
		Args[Index].ToFormattedString(false, true, Source);
	}
	return FText(MoveTemp(Display), MoveTemp(Source), 0);
}

FText FText::Format(FTextFormat Fmt, FFormatNamedArguments InArguments)
{
	// The lookup holds a reference to InArguments, which the by-value parameter keeps alive for
	// the whole call.
	return FTextFormatter::Format(Fmt, FNamedLookup(InArguments));
}

FText FText::Format(FTextFormat Fmt, FFormatOrderedArguments InArguments)
{
	return FTextFormatter::Format(Fmt, FOrderedLookup(InArguments));
}

FText FText::Join(const FText& Delimiter, const FFormatOrderedArguments& Args)
{
	return FTextFormatter::Join(Delimiter, Args);
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve(Args.Num());
	for (const FText& Arg : Args)
	{
		// Each text becomes a Text argument, so the ordered Join writes both its display and
		// source strings.
		Arguments.Add(FFormatArgumentValue(Arg));
	}
	return FTextFormatter::Join(Delimiter, Arguments);
}

FTextFormat::FTextFormat() = default;

FTextFormat::FTextFormat(const FText& InText)
	: SourceText(InText)
{
}

FTextFormat FTextFormat::FromString(const FString& InString)
{
	return FTextFormat(FText::FromString(InString));
}

FTextFormat FTextFormat::FromString(FString&& InString)
{
	return FTextFormat(FText::FromString(MoveTemp(InString)));
}

void FTextFormat::GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const
{
	FTextFormatter::GetArgumentNames(SourceText.ToString(), OutArgumentNames);
}

bool FTextFormat::IdenticalTo(const FTextFormat& Other, const ETextIdenticalModeFlags CompareModeFlags) const
{
	return SourceText.IdenticalTo(Other.SourceText, CompareModeFlags);
}

// The default value is an empty Text; numeric getters read it as 0.
FFormatArgumentValue::FFormatArgumentValue()
	: Type(EFormatArgumentType::Text)
	, IntValue(0)
{
}

// int32 and int64 both store as Int, and the unsigned sizes as UInt. IdenticalTo therefore sees 5
// from int32 and 5 from int64 as equal, but 5 from uint32 as different.
FFormatArgumentValue::FFormatArgumentValue(const int32 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const uint32 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const int64 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const uint64 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), IntValue(0), TextValue(Value) {}
FFormatArgumentValue::FFormatArgumentValue(FText&& Value) : Type(EFormatArgumentType::Text), IntValue(0), TextValue(MoveTemp(Value)) {}
FFormatArgumentValue::FFormatArgumentValue(ETextGender Value) : Type(EFormatArgumentType::Gender), GenderValue(Value) {}

// Reading a value as another numeric type converts it rather than failing, so a caller that guessed the type
// wrong still gets the number.
int64 FFormatArgumentValue::GetIntValue() const
{
	// Floating values truncate toward zero (2.9 gives 2, -2.9 gives -2), and Text and Gender
	// values read as 0.
	switch (Type)
	{
		case EFormatArgumentType::Int: return IntValue;
		case EFormatArgumentType::UInt: return (int64)UIntValue;
		case EFormatArgumentType::Float: return (int64)FloatValue;
		case EFormatArgumentType::Double: return (int64)DoubleValue;
		default: return 0;
	}
}

uint64 FFormatArgumentValue::GetUIntValue() const
{
	// Values that are not UInt go through the signed read, so Int -1 reads as
	// 18446744073709551615.
	return Type == EFormatArgumentType::UInt ? UIntValue : (uint64)GetIntValue();
}

float FFormatArgumentValue::GetFloatValue() const
{
	// Goes through the double read, so every stored type converts as GetDoubleValue does before
	// narrowing to float.
	return (float)GetDoubleValue();
}

double FFormatArgumentValue::GetDoubleValue() const
{
	switch (Type)
	{
		case EFormatArgumentType::Int: return (double)IntValue;
		case EFormatArgumentType::UInt: return (double)UIntValue;
		case EFormatArgumentType::Float: return (double)FloatValue;
		case EFormatArgumentType::Double: return DoubleValue;
		default: return 0.0;
	}
}

const FText& FFormatArgumentValue::GetTextValue() const
{
	return TextValue;
}

ETextGender FFormatArgumentValue::GetGenderValue() const
{
	// Any value that is not a gender reads as Neuter.
	return Type == EFormatArgumentType::Gender ? GenderValue : ETextGender::Neuter;
}

bool FFormatArgumentValue::IdenticalTo(const FFormatArgumentValue& Other, const ETextIdenticalModeFlags CompareModeFlags) const
{
	// Different stored types are never identical, even when they hold the same number.
	if (Type != Other.Type)
	{
		return false;
	}
	switch (Type)
	{
		case EFormatArgumentType::Int: return IntValue == Other.IntValue;
		case EFormatArgumentType::UInt: return UIntValue == Other.UIntValue;
		case EFormatArgumentType::Float: return FloatValue == Other.FloatValue;
		case EFormatArgumentType::Double: return DoubleValue == Other.DoubleValue;
		case EFormatArgumentType::Gender: return GenderValue == Other.GenderValue;
		// Text values defer to FText::IdenticalTo with the same mode flags.
		default: return TextValue.IdenticalTo(Other.TextValue, CompareModeFlags);
	}
}

FString FFormatArgumentValue::ToFormattedString(const bool bInRebuildText, const bool bInRebuildAsSource) const
{
	FString Result;
	ToFormattedString(bInRebuildText, bInRebuildAsSource, Result);
	return Result;
}

void FFormatArgumentValue::ToFormattedString(const bool bInRebuildText, const bool bInRebuildAsSource, FString& OutResult) const
{
	if (Type == EFormatArgumentType::Text)
	{
		// Text values append their source or display string directly, with no culture formatting.
		OutResult += bInRebuildAsSource ? TextValue.BuildSourceString() : TextValue.ToString();
		return;
	}
	if (Type == EFormatArgumentType::Gender)
	{
		// A gender only selects between forms of a modifier; on its own it writes nothing.
		return;
	}
	// Rebuilding as source uses the invariant culture, so the source string does not depend on the
	// current culture; display uses the current culture. Numbers always use the defaults with
	// grouping.
	const FCultureRef Culture = bInRebuildAsSource ? FInternationalization::Get().GetInvariantCulture() : FInternationalization::Get().GetCurrentCulture();
	const FDecimalNumberFormattingRules& Rules = Culture->GetDecimalNumberFormattingRules();
	const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
	switch (Type)
	{
		case EFormatArgumentType::Int: FastDecimalFormat::NumberToString(IntValue, Rules, Options, OutResult); break;
		case EFormatArgumentType::UInt: FastDecimalFormat::NumberToString(UIntValue, Rules, Options, OutResult); break;
		case EFormatArgumentType::Float: FastDecimalFormat::NumberToString((double)FloatValue, Rules, Options, OutResult); break;
		default: FastDecimalFormat::NumberToString(DoubleValue, Rules, Options, OutResult); break;
	}
}
