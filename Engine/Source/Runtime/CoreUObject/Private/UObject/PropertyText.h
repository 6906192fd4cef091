#pragma once

// Reading and writing the engine's property text: quoted strings with escapes, values delimited by ',' and ')' inside
// "( ... )" lists, identifiers.

#include "CoreMinimal.h"

namespace PropertyText
{
	inline const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (Buffer && *Buffer && FChar::IsWhitespace(*Buffer))
		{
			++Buffer;
		}
		return Buffer;
	}

	/** Appends Value in double quotes, escaping quotes, backslashes and line breaks. */
	void AppendQuoted(FString& Out, const FString& Value);
	/** Reads a quoted string (Buffer at the opening quote); returns the text after the closing quote, or null. */
	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out);
	/**
	 * Reads one unquoted value: inside a list (bDelimited) up to the ',' or ')' that ends it (parentheses and quotes
	 * inside are kept together), otherwise the rest of the text. Surrounding whitespace is dropped.
	 */
	const TCHAR* ReadToken(const TCHAR* Buffer, bool bDelimited, FString& Out);
	/** Reads a quoted string or a token. */
	const TCHAR* ReadString(const TCHAR* Buffer, bool bDelimited, FString& Out);
	/** Skips one value of a list without reading it. */
	const TCHAR* SkipValue(const TCHAR* Buffer);
	/** Reads letters, digits, '_' (and "::" when bAllowScope). */
	const TCHAR* ReadIdentifier(const TCHAR* Buffer, FString& Out, bool bAllowScope = false);
}
