/*
 * Reads and writes FText values as NSLOCTEXT("ns", "key", "source"), LOCTEXT("key", "source"),
 * INVTEXT("text") or plain quoted or unquoted strings. ReadFromBuffer tries each macro in turn
 * through ReadMacro, which chains whitespace skipping, punctuation and quoted reads and fails as a
 * whole on any missing piece. IsComplexText then rejects other macro-like input. WriteToBuffer
 * picks the form from the text's flags and id and escapes quoted values with WriteQuoted.
 */
#include "Internationalization/Text.h"
#include "Internationalization/Internationalization.h"
#include "Misc/Parse.h"

namespace
{
	const TCHAR* SkipWhitespace(const TCHAR* Cursor)
	{
		// The terminating null is not whitespace to FChar, so the loop stops at the end of the
		// string.
		while (FChar::IsWhitespace(*Cursor))
		{
			++Cursor;
		}
		return Cursor;
	}

	/** Reads "..." with backslash escapes; returns the position after the closing quote, or null (Out untouched). */
	const TCHAR* ReadQuoted(const TCHAR* Cursor, FString& Out)
	{
		Cursor = SkipWhitespace(Cursor);
		FString Result;
		int32 Read = 0;
		// Read receives the number of characters consumed from Cursor.
		if (!FParse::QuotedString(Cursor, Result, &Read))
		{
			// Unterminated or malformed: nothing is read rather than a text cut short.
			return nullptr;
		}
		Out = MoveTemp(Result);
		return Cursor + Read;
	}

	const TCHAR* ReadChar(const TCHAR* Cursor, TCHAR Expected)
	{
		Cursor = SkipWhitespace(Cursor);
		return *Cursor == Expected ? Cursor + 1 : nullptr;
	}

	/** Reads Macro( "arg", "arg", ... ) with exactly NumArgs quoted arguments. */
	const TCHAR* ReadMacro(const TCHAR* Cursor, const TCHAR* Macro, int32 NumArgs, FString* OutArgs)
	{
		const int32 MacroLen = FCString::Strlen(Macro);
		// The macro name must start exactly at Cursor, with no leading whitespace; ReadFromBuffer
		// skips that first.
		if (FCString::Strncmp(Cursor, Macro, MacroLen) != 0)
		{
			return nullptr;
		}
		Cursor = ReadChar(Cursor + MacroLen, '(');
		// Any failed read nulls Cursor and ends the loop, so a missing comma, quote or closing
		// parenthesis fails the whole macro; arguments read before the failure stay in OutArgs.
		for (int32 Index = 0; Cursor && Index < NumArgs; ++Index)
		{
			if (Index > 0)
			{
				Cursor = ReadChar(Cursor, ',');
			}
			Cursor = Cursor ? ReadQuoted(Cursor, OutArgs[Index]) : nullptr;
		}
		return Cursor ? ReadChar(Cursor, ')') : nullptr;
	}

	void WriteQuoted(FString& Buffer, const FString& Value)
	{
		Buffer.AppendChar('"');
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			const TCHAR Char = Value[Index];
			// Quote, backslash and the three control characters are escaped; every other character
			// is written as is.
			switch (Char)
			{
				case '"': Buffer += TEXT("\\\""); break;
				case '\\': Buffer += TEXT("\\\\"); break;
				case '\n': Buffer += TEXT("\\n"); break;
				case '\r': Buffer += TEXT("\\r"); break;
				case '\t': Buffer += TEXT("\\t"); break;
				default: Buffer.AppendChar(Char); break;
			}
		}
		Buffer.AppendChar('"');
	}
}

const TCHAR* FTextStringHelper::ReadFromBuffer(const TCHAR* Buffer, FText& OutValue, const TCHAR* TextNamespace, const TCHAR* PackageNamespace, const bool bRequiresQuotes)
{
	if (!Buffer)
	{
		return nullptr;
	}
	const TCHAR* Start = SkipWhitespace(Buffer);
	FString Args[3];
	if (const TCHAR* End = ReadMacro(Start, TEXT("NSLOCTEXT"), 3, Args))
	{
		// NSLOCTEXT arguments are namespace, key and source, so the literal is Args[2].
		OutValue = FText::CreateLocalized(*Args[2], *Args[0], *Args[1]);
		return End;
	}
	if (const TCHAR* End = ReadMacro(Start, TEXT("LOCTEXT"), 2, Args))
	{
		// LOCTEXT has no namespace argument; the caller's TextNamespace fills it, or an empty
		// namespace when none is given.
		OutValue = FText::CreateLocalized(*Args[1], TextNamespace ? TextNamespace : TEXT(""), *Args[0]);
		return End;
	}
	if (const TCHAR* End = ReadMacro(Start, TEXT("INVTEXT"), 1, Args))
	{
		OutValue = FText::AsCultureInvariant(MoveTemp(Args[0]));
		return End;
	}
	if (IsComplexText(Start))
	{
		// A macro we know but could not read (or one we do not support, such as a string table reference).
		return nullptr;
	}
	if (*Start == '"')
	{
		if (const TCHAR* End = ReadQuoted(Start, Args[0]))
		{
			OutValue = FText::FromString(MoveTemp(Args[0]));
			return End;
		}
		return nullptr;
	}
	if (bRequiresQuotes)
	{
		return nullptr;
	}
	// Without quotes, the whole buffer becomes the text and the returned end is its terminator.
	OutValue = FText::FromString(FString(Buffer));
	return Buffer + FCString::Strlen(Buffer);
}

bool FTextStringHelper::ReadFromString(const TCHAR* Buffer, FText& OutValue, const TCHAR* TextNamespace, const TCHAR* PackageNamespace, int32* OutNumCharsRead, const bool bRequiresQuotes)
{
	FText Read;
	const TCHAR* End = ReadFromBuffer(Buffer, Read, TextNamespace, PackageNamespace, bRequiresQuotes);
	// Only whitespace may follow the value, and OutValue is left unchanged on any failure.
	if (!End || *SkipWhitespace(End) != 0)
	{
		return false;
	}
	// The count runs from Buffer, so it includes any leading whitespace.
	if (OutNumCharsRead)
	{
		*OutNumCharsRead = (int32)(End - Buffer);
	}
	OutValue = MoveTemp(Read);
	return true;
}

void FTextStringHelper::WriteToBuffer(FString& Buffer, const FText& Value, const bool bRequiresQuotes, const bool bStripPackageNamespace)
{
	// Culture invariance is checked first, so an invariant text with an id is still written as
	// INVTEXT with its display string.
	if (Value.IsCultureInvariant())
	{
		Buffer += TEXT("INVTEXT(");
		WriteQuoted(Buffer, Value.ToString());
		Buffer += TEXT(")");
	}
	else if (Value.Data->bHasId)
	{
		Buffer += TEXT("NSLOCTEXT(");
		WriteQuoted(Buffer, Value.Data->Namespace);
		Buffer += TEXT(", ");
		WriteQuoted(Buffer, Value.Data->Key);
		Buffer += TEXT(", ");
		// The source string is written, not the display string, so reading it back gives a
		// localized text whose display starts as that source.
		WriteQuoted(Buffer, Value.Data->SourceString);
		Buffer += TEXT(")");
	}
	else if (bRequiresQuotes)
	{
		WriteQuoted(Buffer, Value.ToString());
	}
	else
	{
		Buffer += Value.ToString();
	}
}

bool FTextStringHelper::IsComplexText(const TCHAR* Buffer)
{
	if (!Buffer)
	{
		return false;
	}
	Buffer = SkipWhitespace(Buffer);
	// These prefixes include the opening parenthesis, so a word such as LOCTEXTS is not complex;
	// LOCGEN_ matches any name with that prefix.
	const TCHAR* const Macros[] = {TEXT("NSLOCTEXT("), TEXT("LOCTEXT("), TEXT("INVTEXT("), TEXT("LOCTABLE("), TEXT("LOCGEN_")};
	for (const TCHAR* Macro : Macros)
	{
		if (FCString::Strncmp(Buffer, Macro, FCString::Strlen(Macro)) == 0)
		{
			return true;
		}
	}
	return false;
}
