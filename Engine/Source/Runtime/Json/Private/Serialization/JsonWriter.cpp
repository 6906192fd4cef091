/*
 * Quotes a string for JSON output. Backslash, quote and control characters become escapes; every
 * other character is copied unchanged.
 */
#include "Serialization/JsonWriter.h"

FString EscapeJsonString(const FString& StringVal)
{
	FString Result;
	Result.Reserve(StringVal.Len() + 2);
	Result.AppendChar(TEXT('"'));
	// Most strings hold nothing to escape: they are copied whole.
	const TCHAR* const Text = *StringVal;
	const TCHAR* Plain = Text;
	while (*Plain && *Plain >= TCHAR(0x20) && *Plain != TEXT('\\') && *Plain != TEXT('\"'))
	{
		++Plain;
	}
	Result.Append(Text, (int32)(Plain - Text));
	// The loop starts at the first character needing an escape: for ab"c, "ab" is copied whole,
	// then the quote becomes \" and c is appended.
	for (const TCHAR* Char = Plain; *Char; ++Char)
	{
		switch (*Char)
		{
			case TEXT('\\'): Result += TEXT("\\\\"); break;
			case TEXT('\n'): Result += TEXT("\\n"); break;
			case TEXT('\t'): Result += TEXT("\\t"); break;
			case TEXT('\b'): Result += TEXT("\\b"); break;
			case TEXT('\f'): Result += TEXT("\\f"); break;
			case TEXT('\r'): Result += TEXT("\\r"); break;
			case TEXT('\"'): Result += TEXT("\\\""); break;
			default:
				if (*Char < TCHAR(0x20))
				{
					Result += FString::Printf(TEXT("\\u%04x"), (uint32)*Char);
				}
				else
				{
					Result.AppendChar(*Char);
				}
		}
	}
	Result.AppendChar(TEXT('"'));
	return Result;
}
