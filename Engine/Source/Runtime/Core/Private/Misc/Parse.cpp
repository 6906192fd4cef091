/*
 * Reads values, switches, commands, lines and tokens out of command-line and config-style text.
 * Most Value overloads find Match with Strifind, a case-insensitive search that matches only at
 * the start of a word, and then read the text after it. The string overloads copy up to whitespace
 * or a closing quote into a bounded buffer. The integer overloads parse and range-check through
 * IntegerValue, and float and double use Atod. Command, Line, Token, AlnumToken and Next take a
 * position in the text and move it past what they consumed, so callers can chain them over one
 * stream.
 */
#include "Misc/Parse.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "UObject/NameTypes.h"
#include <limits>
#include <type_traits>

namespace UE4Parse_Private
{
	TCHAR UpperAscii(TCHAR C)
	{
		return (C >= TEXT('a') && C <= TEXT('z')) ? (TCHAR)(C - TEXT('a') + TEXT('A')) : C;
	}

	bool IsAlnumAscii(TCHAR C)
	{
		return (C >= TEXT('A') && C <= TEXT('Z')) || (C >= TEXT('a') && C <= TEXT('z')) || (C >= TEXT('0') && C <= TEXT('9'));
	}

	/**
	 * The engine's word search: Find matches ignoring case only where it does not continue a word (the character
	 * before is not a letter or digit); with bSkipQuotedChars, text between double quotes is not searched.
	 */
	const TCHAR* Strifind(const TCHAR* Str, const TCHAR* Find, bool bSkipQuotedChars)
	{
		// An empty Find returns nullptr.
		if (!Str || !Find || !*Find)
		{
			return nullptr;
		}
		const int32 FindLen = FCString::Strlen(Find);
		bool bPreviousIsAlnum = false;
		bool bInQuotes = false;
		for (const TCHAR* Cursor = Str; *Cursor; ++Cursor)
		{
			// Searching "Port=" in "-ServerPort=1 -Port=2" skips the first occurrence, which
			// follows 'r', and returns the one after '-'. The single-character compare is a cheap
			// filter before Strnicmp.
			if (!(bSkipQuotedChars && bInQuotes) && !bPreviousIsAlnum && UpperAscii(*Cursor) == UpperAscii(*Find) && FCString::Strnicmp(Cursor, Find, FindLen) == 0)
			{
				return Cursor;
			}
			bPreviousIsAlnum = IsAlnumAscii(*Cursor);
			// The quote state changes after the match test. An opening quote can itself match, but
			// nothing up to and including the closing quote can when bSkipQuotedChars is set.
			if (*Cursor == TEXT('"'))
			{
				bInQuotes = !bInQuotes;
			}
		}
		return nullptr;
	}

	/** Where the text after Match starts, or nullptr. */
	const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
	{
		// Passes false, so numeric lookups also find Match inside quoted text, unlike the string
		// Value overload.
		const TCHAR* Found = Strifind(Stream, Match, false);
		return Found ? Found + FCString::Strlen(Match) : nullptr;
	}

	bool LooksNumeric(const TCHAR* Text)
	{
		// Accepts a digit, or a sign or '.' followed by a digit. Text[1] is read only after
		// Text[0] is known to be one of those, so the read never passes the terminator.
		return FChar::IsDigit(Text[0]) || ((Text[0] == TEXT('-') || Text[0] == TEXT('+') || Text[0] == TEXT('.')) && FChar::IsDigit(Text[1]));
	}

	/** Whole-number value after Match; false when there is none or it does not fit. */
	template <typename IntType>
	bool IntegerValue(const TCHAR* Stream, const TCHAR* Match, IntType& Value)
	{
		const TCHAR* Start = FindValueStart(Stream, Match);
		if (!Start || !LooksNumeric(Start))
		{
			return false;
		}
		TCHAR* End = nullptr;
		if (std::is_signed<IntType>::value)
		{
			const int64 Parsed = FCString::Strtoi64(Start, &End, 10);
			// Signed types are parsed as int64 and then range-checked, so "300" for an int8 fails
			// instead of wrapping.
			if (Parsed < (int64)std::numeric_limits<IntType>::min() || Parsed > (int64)std::numeric_limits<IntType>::max())
			{
				return false;
			}
			Value = (IntType)Parsed;
		}
		else
		{
			// A leading '-' is refused for unsigned types, so "-1" cannot become the maximum
			// value.
			if (Start[0] == TEXT('-'))
			{
				return false;
			}
			const uint64 Parsed = FCString::Strtoui64(Start, &End, 10);
			if (Parsed > (uint64)std::numeric_limits<IntType>::max())
			{
				return false;
			}
			Value = (IntType)Parsed;
		}
		return true;
	}
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator)
{
	if (!Stream || !Match || !Value || MaxLen <= 0)
	{
		return false;
	}
	// The output is cleared before the search, so a miss leaves an empty string.
	Value[0] = 0;
	const TCHAR* Found = UE4Parse_Private::Strifind(Stream, Match, true);
	if (!Found)
	{
		return false;
	}
	const TCHAR* Start = Found + FCString::Strlen(Match);
	int32 Len = 0;
	// In the quoted form, everything up to the closing quote is copied, spaces and separators
	// included, and truncated at MaxLen - 1 characters.
	if (*Start == TEXT('"'))
	{
		// -Option="Value1 Value2": everything up to the closing quote.
		for (const TCHAR* Cursor = Start + 1; *Cursor && *Cursor != TEXT('"') && Len + 1 < MaxLen; ++Cursor)
		{
			Value[Len++] = *Cursor;
		}
	}
	else
	{
		// In the unquoted form, copying stops at whitespace, and with bShouldStopOnSeparator also
		// at ',' or ')'. For example, "(Name=Foo,Size=3)" with "Name=" gives "Foo".
		for (const TCHAR* Cursor = Start; *Cursor && Len + 1 < MaxLen; ++Cursor)
		{
			const TCHAR C = *Cursor;
			if (C == TEXT(' ') || C == TEXT('\r') || C == TEXT('\n') || C == TEXT('\t'))
			{
				break;
			}
			if (bShouldStopOnSeparator && (C == TEXT(',') || C == TEXT(')')))
			{
				break;
			}
			Value[Len++] = C;
		}
	}
	Value[Len] = 0;
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	if (!Stream)
	{
		return false;
	}
	// The buffer is as long as the whole stream plus a terminator, so no value found in it can be
	// truncated. An empty stream returns false.
	const int32 StreamLen = FCString::Strlen(Stream);
	if (StreamLen <= 0)
	{
		return false;
	}
	TArray<TCHAR> Buffer;
	Buffer.SetNumZeroed(StreamLen + 1);
	if (!FParse::Value(Stream, Match, Buffer.GetData(), Buffer.Num(), bShouldStopOnSeparator))
	{
		return false;
	}
	Value = FString(Buffer.GetData());
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int16& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int8& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value)
{
	return UE4Parse_Private::IntegerValue(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	double Parsed = 0.0;
	if (!FParse::Value(Stream, Match, Parsed))
	{
		return false;
	}
	// Parsed as double and then narrowed, so values beyond float range do not fail here.
	Value = (float)Parsed;
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	const TCHAR* Start = UE4Parse_Private::FindValueStart(Stream, Match);
	if (!Start || !UE4Parse_Private::LooksNumeric(Start))
	{
		return false;
	}
	// Atod reads the leading numeric part, so "Scale=1.5x" gives 1.5.
	Value = FCString::Atod(Start);
	return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	TCHAR Text[16];
	// Only 15 characters fit, so longer values are cut before ToBool sees them.
	if (!FParse::Value(Stream, Match, Text, UE_ARRAY_COUNT(Text)))
	{
		return false;
	}
	OnOff = FCString::ToBool(Text);
	return true;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Stream || !*Param)
	{
		return false;
	}
	const int32 ParamLen = FCString::Strlen(Param);
	// The search starts at Stream + 1 because a switch needs a '-' or '/' in front of it. Each
	// miss resumes one character past the last candidate, and quoted text is skipped.
	for (const TCHAR* Start = UE4Parse_Private::Strifind(Stream + 1, Param, true); Start; Start = UE4Parse_Private::Strifind(Start + 1, Param, true))
	{
		// A switch is '-' or '/' at the start of a word, then Param, then the end of the word.
		const bool bHasSwitchChar = Start > Stream && (Start[-1] == TEXT('-') || Start[-1] == TEXT('/'));
		// With "-log", "game -log" matches. "x-log" does not, because the switch does not start a
		// word, and "-log=1" and "-logfile" do not, because the word goes on.
		const bool bSwitchStartsWord = Start - 1 == Stream || (Start - 2 >= Stream && FChar::IsWhitespace(Start[-2]));
		const TCHAR End = Start[ParamLen];
		if (bHasSwitchChar && bSwitchStartsWord && (End == 0 || FChar::IsWhitespace(End)))
		{
			return true;
		}
	}
	return false;
}

bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution)
{
	while (**Stream == TEXT(' ') || **Stream == TEXT('\t'))
	{
		++(*Stream);
	}
	const int32 MatchLen = FCString::Strlen(Match);
	// The match ignores case and must not be followed by a letter, digit or '_', so "STAT" matches
	// "stat fps" but not "statistics". Leading blanks are consumed even when there is no match.
	if (FCString::Strnicmp(*Stream, Match, MatchLen) == 0 && !FChar::IsAlnum((*Stream)[MatchLen]) && (*Stream)[MatchLen] != TEXT('_'))
	{
		*Stream += MatchLen;
		while (**Stream == TEXT(' ') || **Stream == TEXT('\t'))
		{
			++(*Stream);
		}
		return true;
	}
	return false;
}

bool FParse::Line(const TCHAR** Stream, FString& Result, bool Exact)
{
	bool bGotStream = false;
	bool bIsQuoted = false;
	bool bIgnore = false;
	Result.Empty();
	while (**Stream != 0 && **Stream != TEXT('\n') && **Stream != TEXT('\r'))
	{
		// Outside quotes and when not Exact, "//" starts a comment: the rest of the line is
		// consumed but not stored.
		if (!bIsQuoted && !Exact && (*Stream)[0] == TEXT('/') && (*Stream)[1] == TEXT('/'))
		{
			bIgnore = true;
		}
		// Outside quotes and when not Exact, '|' ends the line, so one physical line can hold
		// several commands.
		if (!bIsQuoted && !Exact && **Stream == TEXT('|'))
		{
			break;
		}
		bGotStream = true;
		// Each '"' flips the state, so a '|' or "//" inside quotes is kept.
		bIsQuoted = bIsQuoted ^ (**Stream == TEXT('"'));
		if (!bIgnore)
		{
			Result.AppendChar(**Stream);
		}
		++(*Stream);
	}
	if (Exact)
	{
		// Exactly one line end.
		if (**Stream == TEXT('\r'))
		{
			++(*Stream);
		}
		if (**Stream == TEXT('\n'))
		{
			++(*Stream);
		}
	}
	else
	{
		// Consumes every following line end and '|', so blank lines are skipped.
		while (**Stream == TEXT('\n') || **Stream == TEXT('\r') || **Stream == TEXT('|'))
		{
			++(*Stream);
		}
	}
	// False only when nothing was read and the end of the text is reached. "a\n" gives true once,
	// and the next call gives false.
	return **Stream != 0 || bGotStream;
}

bool FParse::Line(const TCHAR** Stream, TCHAR* Result, int32 MaxLen, bool Exact)
{
	FString Text;
	const bool bGot = Line(Stream, Text, Exact);
	if (MaxLen > 0)
	{
		FCString::Strncpy(Result, *Text, MaxLen);
	}
	return bGot;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
	Arg.Empty();
	while (FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	// In a quoted token, escapes apply only with UseEscape: the character after '\' is taken
	// literally, and a '\' at the end stops reading. An empty "" is consumed but returns false.
	if (*Str == TEXT('"'))
	{
		++Str;
		while (*Str && *Str != TEXT('"'))
		{
			TCHAR C = *Str++;
			if (C == TEXT('\\') && UseEscape)
			{
				C = *Str++;
				if (!C)
				{
					break;
				}
			}
			Arg.AppendChar(C);
		}
		if (*Str == TEXT('"'))
		{
			++Str;
		}
	}
	else
	{
		// Quotes inside a word belong to it: -Key="a b" stays one token.
		bool bInQuotes = false;
		// A quote inside a word flips the state, so -Key="a b" stays one token with its quotes
		// kept.
		for (; *Str && (bInQuotes || !FChar::IsWhitespace(*Str)); ++Str)
		{
			if (*Str == TEXT('"'))
			{
				bInQuotes = !bInQuotes;
			}
			Arg.AppendChar(*Str);
		}
	}
	return Arg.Len() > 0;
}

bool FParse::Token(const TCHAR*& Str, TCHAR* Result, int32 MaxLen, bool UseEscape)
{
	FString Arg;
	const bool bGot = Token(Str, Arg, UseEscape);
	if (MaxLen > 0)
	{
		FCString::Strncpy(Result, *Arg, MaxLen);
	}
	return bGot;
}

FString FParse::Token(const TCHAR*& Str, bool UseEscape)
{
	FString Arg;
	// An empty string means either no token or an empty quoted one.
	Token(Str, Arg, UseEscape);
	return Arg;
}

bool FParse::AlnumToken(const TCHAR*& Str, FString& Arg)
{
	Arg.Empty();
	while (FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	// Stops at the first character that is not alphanumeric or '_' and does not consume it, so
	// "abc.def" gives "abc" and leaves the position at ".def".
	while (FChar::IsAlnum(*Str) || *Str == TEXT('_'))
	{
		Arg.AppendChar(*Str++);
	}
	return Arg.Len() > 0;
}

bool FParse::QuotedString(const TCHAR* Buffer, FString& Value, int32* OutNumCharsRead)
{
	if (OutNumCharsRead)
	{
		*OutNumCharsRead = 0;
	}
	const TCHAR* Start = Buffer;
	// The first character must be '"'; otherwise nothing is read and the count stays 0.
	if (*Buffer++ != TEXT('"'))
	{
		return false;
	}
	Value.Empty();
	// A line end stops the scan, so a string left open across a line fails the closing-quote test
	// below.
	while (*Buffer && *Buffer != TEXT('"') && *Buffer != TEXT('\n') && *Buffer != TEXT('\r'))
	{
		if (*Buffer != TEXT('\\'))
		{
			Value.AppendChar(*Buffer++);
			continue;
		}
		++Buffer;
		// A '\' at the end of the buffer, or an escape not listed here such as "\x", fails. Value
		// may then hold a partial string.
		switch (*Buffer)
		{
		case TEXT('\\'): Value.AppendChar(TEXT('\\')); break;
		case TEXT('"'): Value.AppendChar(TEXT('"')); break;
		case TEXT('\''): Value.AppendChar(TEXT('\'')); break;
		case TEXT('n'): Value.AppendChar(TEXT('\n')); break;
		case TEXT('t'): Value.AppendChar(TEXT('\t')); break;
		case TEXT('r'): Value.AppendChar(TEXT('\r')); break;
		default: return false;
		}
		++Buffer;
	}
	if (*Buffer++ != TEXT('"'))
	{
		return false;
	}
	if (OutNumCharsRead)
	{
		*OutNumCharsRead = int32(Buffer - Start);
	}
	return true;
}

bool FParse::Next(const TCHAR** Stream)
{
	// Skip blanks, line ends and ';'-comments up to the next content.
	for (;;)
	{
		while (**Stream == TEXT(' ') || **Stream == TEXT('\t') || **Stream == TEXT('\r') || **Stream == TEXT('\n'))
		{
			++(*Stream);
		}
		// ';' starts a comment to the end of the line. The outer loop repeats, so several comment
		// lines in a row are skipped.
		if (**Stream != TEXT(';'))
		{
			break;
		}
		while (**Stream && **Stream != TEXT('\n'))
		{
			++(*Stream);
		}
	}
	return **Stream != 0;
}

int32 FParse::HexDigit(TCHAR c)
{
	if (c >= TEXT('0') && c <= TEXT('9'))
	{
		return c - TEXT('0');
	}
	if (c >= TEXT('a') && c <= TEXT('f'))
	{
		return c - TEXT('a') + 10;
	}
	if (c >= TEXT('A') && c <= TEXT('F'))
	{
		return c - TEXT('A') + 10;
	}
	// Returns 0 for a non-hex character. ReadHex in Guid.cpp checks IsHexDigit first, so an
	// invalid digit is not mistaken for '0' there.
	return 0;
}

uint32 FParse::HexNumber(const TCHAR* HexString)
{
	// Keeps only the low 32 bits of the 64-bit result.
	return (uint32)HexNumber64(HexString);
}

uint64 FParse::HexNumber64(const TCHAR* HexString)
{
	uint64 Result = 0;
	// Stops at the first non-hex character and has no prefix handling, so "0x1F" gives 0. Beyond
	// 16 digits, the unsigned arithmetic wraps modulo 2^64.
	for (const TCHAR* Cursor = HexString; FChar::IsHexDigit(*Cursor); ++Cursor)
	{
		Result = Result * 16 + (uint64)HexDigit(*Cursor);
	}
	return Result;
}
