/*
 * Renders typed arguments as text and substitutes them into a format string by position. Format
 * copies the string in one pass: a backtick before a brace yields that literal brace, and each {N}
 * whose N names an existing argument becomes that argument's ToString text. Any other placeholder,
 * such as {x}, {} or an index past the last argument, is copied unchanged.
 */
#include "Misc/StringFormatArg.h"
#include "Math/NumericLimits.h"

FString FStringFormatArg::ToString() const
{
	switch (Type)
	{
		case Int:
			return FString::Printf(TEXT("%lld"), (long long)IntValue);
		case UInt:
			return FString::Printf(TEXT("%llu"), (unsigned long long)UIntValue);
		case Double:
			return FString::SanitizeFloat(DoubleValue);
		default:
			return StringValue;
	}
}

FString FString::Format(const TCHAR* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments)
{
	FString Result;
	if (!InFormatString)
	{
		return Result;
	}
	const TCHAR* Cursor = InFormatString;
	while (*Cursor)
	{
		if (*Cursor == TEXT('`') && (Cursor[1] == TEXT('{') || Cursor[1] == TEXT('}')))
		{
			Result.AppendChar(Cursor[1]);
			Cursor += 2;
			continue;
		}
		if (*Cursor == TEXT('{'))
		{
			const TCHAR* Digits = Cursor + 1;
			const TCHAR* End = Digits;
			int64 Index = 0;
			// The loop stops once Index passes MAX_int32, so the int64 cannot overflow however
			// many digits follow. End then rests on a digit rather than '}', and the placeholder
			// is copied as text.
			while (*End >= TEXT('0') && *End <= TEXT('9') && Index <= MAX_int32)
			{
				Index = Index * 10 + (*End - TEXT('0'));
				++End;
			}
			if (End != Digits && *End == TEXT('}') && Index < InOrderedArguments.Num())
			{
				Result += InOrderedArguments[(int32)Index].ToString();
				Cursor = End + 1;
				continue;
			}
		}
		Result.AppendChar(*Cursor);
		++Cursor;
	}
	return Result;
}
