#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FName;

/**
 * Reading values out of command lines and command text with the engine's rules: a Match such as TEXT("Frames=")
 * is found ignoring case, not inside quotes and not in the middle of a word; a value ends at whitespace (and, by
 * default, at ',' or ')'), unless it is quoted: -Key="a b".
 */
struct CORE_API FParse
{
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator = true);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	/** Match followed by a true/false word ("True", "Yes", "On", "1", ...). */
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
	/** True when Stream holds the switch -Param (or /Param) as a whole word, ignoring case. */
	static bool Param(const TCHAR* Stream, const TCHAR* Param);
	/** When Stream starts with the word Match, skips it and the blanks after it. */
	static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
	/** Reads up to the line end; without Exact, "//" starts a comment and '|' chains commands. */
	static bool Line(const TCHAR** Stream, FString& Result, bool Exact = false);
	static bool Line(const TCHAR** Stream, TCHAR* Result, int32 MaxLen, bool Exact = false);
	/** The next blank-separated word, or a quoted string without its quotes (with UseEscape, '\' escapes). */
	static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape);
	static bool Token(const TCHAR*& Str, TCHAR* Result, int32 MaxLen, bool UseEscape);
	static FString Token(const TCHAR*& Str, bool UseEscape);
	static bool AlnumToken(const TCHAR*& Str, FString& Arg);
	/** A quoted string with C escapes at the start of Buffer; false when it is not one. */
	static bool QuotedString(const TCHAR* Buffer, FString& Value, int32* OutNumCharsRead = nullptr);
	static bool Next(const TCHAR** Stream);
	/** The value of one hexadecimal digit of either case; 0 for any other character. */
	static int32 HexDigit(TCHAR c);
	static uint32 HexNumber(const TCHAR* HexString);
	static uint64 HexNumber64(const TCHAR* HexString);
};
