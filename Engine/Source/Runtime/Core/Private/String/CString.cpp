/*
 * Character classes and C-style string routines for TCHAR (UTF-16 units) and ANSICHAR text. Case
 * folding is ASCII-only, and the case-insensitive comparisons here build on it. The number parsers
 * narrow the text to bytes and hand it to the C library's strtol and strtod family. Sprintf and
 * Snprintf hand their formatting to GetVarArgs.
 */
#include "Misc/CString.h"
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

// Case mapping covers ASCII only, as the engine's TChar does (the C locale's rule): "É" and "é" stay distinct,
// which keeps case-insensitive comparison, hashing of FString keys and FName identity consistent with each other.
TCHAR FChar::ToUpper(TCHAR Char)
{
	return (Char >= 'a' && Char <= 'z') ? (TCHAR)(Char - 'a' + 'A') : Char;
}

TCHAR FChar::ToLower(TCHAR Char)
{
	return (Char >= 'A' && Char <= 'Z') ? (TCHAR)(Char - 'A' + 'a') : Char;
}

// Below 128 the answer comes from ASCII ranges; above it comes from the C library's wide
// classification, which depends on the current locale, so IsUpper can be true for a character that
// ToLower leaves unchanged.
bool FChar::IsUpper(TCHAR Char) { return Char < 128 ? (Char >= 'A' && Char <= 'Z') : std::iswupper((wint_t)Char) != 0; }
bool FChar::IsLower(TCHAR Char) { return Char < 128 ? (Char >= 'a' && Char <= 'z') : std::iswlower((wint_t)Char) != 0; }
// OR-ing with 32 folds ASCII upper case onto lower case: 'A' (65) | 32 = 97, which is 'a'.
bool FChar::IsAlpha(TCHAR Char) { return Char < 128 ? ((Char | 32) >= 'a' && (Char | 32) <= 'z') : std::iswalpha((wint_t)Char) != 0; }
bool FChar::IsDigit(TCHAR Char) { return Char >= '0' && Char <= '9'; }
bool FChar::IsAlnum(TCHAR Char) { return IsAlpha(Char) || IsDigit(Char); }
// The same fold: 'F' | 32 gives 'f', so both cases of a-f pass.
bool FChar::IsHexDigit(TCHAR Char) { return IsDigit(Char) || ((Char | 32) >= 'a' && (Char | 32) <= 'f'); }
bool FChar::IsWhitespace(TCHAR Char) { return Char == ' ' || Char == '\t' || Char == '\n' || Char == '\r' || Char == '\v' || Char == '\f'; }
// Any unit at or above 128 is never punctuation here.
bool FChar::IsPunct(TCHAR Char) { return Char < 128 && std::ispunct((int)Char) != 0; }
// Besides LF and CR, the Unicode line and paragraph separators and NEL count as line breaks.
bool FChar::IsLinebreak(TCHAR Char) { return Char == '\n' || Char == '\r' || Char == 0x2028 || Char == 0x2029 || Char == 0x85; }

namespace
{
	// Each unit becomes exactly one byte, and non-ASCII units become '?', so the C parsers stop
	// there. Because the mapping is one-to-one, a byte offset in the result equals a TCHAR offset
	// in the source. A null String yields an empty result.
	std::string NarrowForNumber(const TCHAR* String, const TCHAR** OutEnd = nullptr)
	{
		std::string Result;
		const TCHAR* Cursor = String;
		while (Cursor && *Cursor)
		{
			Result.push_back(*Cursor < 128 ? (char)*Cursor : '?');
			++Cursor;
		}
		if (OutEnd)
		{
			*OutEnd = Cursor;
		}
		return Result;
	}
}

// A null pointer has length 0.
int32 FCString::Strlen(const TCHAR* String)
{
	int32 Length = 0;
	if (String)
	{
		while (String[Length])
		{
			++Length;
		}
	}
	return Length;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		if (*A != *B)
		{
			// The result is the difference of the first differing UTF-16 units, so only its sign
			// is meaningful.
			return (int32)*A - (int32)*B;
		}
		if (*A == 0)
		{
			return 0;
		}
	}
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		// Both sides are folded with the ASCII-only ToLower: "ABC" against "abd" returns 'c' - 'd'
		// = -1.
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB)
		{
			return (int32)LowerA - (int32)LowerB;
		}
		if (LowerA == 0)
		{
			return 0;
		}
	}
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	// Compares at most Count units; a Count of 0 returns 0 at once.
	for (; Count > 0; --Count, ++A, ++B)
	{
		if (*A != *B)
		{
			return (int32)*A - (int32)*B;
		}
		if (*A == 0)
		{
			return 0;
		}
	}
	return 0;
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB)
		{
			return (int32)LowerA - (int32)LowerB;
		}
		if (LowerA == 0)
		{
			return 0;
		}
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLength = Strlen(Find);
	// Tries a match at each position, costing up to length(String) * FindLength unit comparisons.
	for (; *String; ++String)
	{
		if (Strncmp(String, Find, FindLength) == 0)
		{
			return String;
		}
	}
	// Reached when String is empty or nothing matched; an empty Find then matches at the
	// terminator.
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	const int32 FindLength = Strlen(Find);
	for (; *String; ++String)
	{
		if (Strnicmp(String, Find, FindLength) == 0)
		{
			return String;
		}
	}
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR Char)
{
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			return String;
		}
	}
	// Searching for 0 returns a pointer to the terminator.
	return Char == 0 ? String : nullptr;
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR Char)
{
	const TCHAR* Last = nullptr;
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			Last = String;
		}
	}
	// The last match wins; a Char of 0 again yields the terminator.
	return Char == 0 ? String : Last;
}

TCHAR* FCString::Strcpy(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src)
{
	SIZE_T i = 0;
	// Copies at most DestCount - 1 units and always terminates when DestCount > 0, so "hello" with
	// DestCount 4 becomes "hel".
	for (; i + 1 < DestCount && Src[i]; ++i)
	{
		Dest[i] = Src[i];
	}
	if (DestCount > 0)
	{
		Dest[i] = 0;
	}
	return Dest;
}

TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen)
{
	// MaxLen is the whole buffer size, terminator included.
	return Strcpy(Dest, (SIZE_T)MaxLen, Src);
}

TCHAR* FCString::Strcat(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src)
{
	const SIZE_T Existing = (SIZE_T)Strlen(Dest);
	// When Dest already fills the buffer nothing is appended; with DestCount 10 and Dest "abc", up
	// to 6 more units fit.
	if (Existing < DestCount)
	{
		Strcpy(Dest + Existing, DestCount - Existing, Src);
	}
	return Dest;
}

int32 FCString::Atoi(const TCHAR* String)
{
	// strtol skips leading whitespace and takes an optional sign and digits; text with no digits
	// gives 0.
	return (int32)std::strtol(NarrowForNumber(String).c_str(), nullptr, 10);
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return (int64)std::strtoll(NarrowForNumber(String).c_str(), nullptr, 10);
}

float FCString::Atof(const TCHAR* String)
{
	return (float)std::strtod(NarrowForNumber(String).c_str(), nullptr);
}

double FCString::Atod(const TCHAR* String)
{
	return std::strtod(NarrowForNumber(String).c_str(), nullptr);
}

bool FCString::ToBool(const TCHAR* String)
{
	// The words are matched case-insensitively; anything else counts as a number, so "2" is true,
	// while "0" and "maybe" are false.
	if (Stricmp(String, TEXT("True")) == 0 || Stricmp(String, TEXT("Yes")) == 0 || Stricmp(String, TEXT("On")) == 0)
	{
		return true;
	}
	if (Stricmp(String, TEXT("False")) == 0 || Stricmp(String, TEXT("No")) == 0 || Stricmp(String, TEXT("Off")) == 0)
	{
		return false;
	}
	return Atoi(String) != 0;
}

namespace
{
	template <typename ResultType, typename FunctionType>
	ResultType StrtoImpl(const TCHAR* Start, TCHAR** End, int32 Base, FunctionType Function)
	{
		const std::string Narrow = NarrowForNumber(Start);
		char* NarrowEnd = nullptr;
		// NarrowEnd - Narrow.c_str() is a byte count and also a TCHAR count, so for "12x" End
		// points at the 'x'; when nothing converts, End equals Start.
		const ResultType Result = (ResultType)Function(Narrow.c_str(), &NarrowEnd, Base);
		if (End)
		{
			*End = const_cast<TCHAR*>(Start) + (NarrowEnd - Narrow.c_str());
		}
		return Result;
	}
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return StrtoImpl<int32>(Start, End, Base, std::strtol);
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return StrtoImpl<int64>(Start, End, Base, std::strtoll);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return StrtoImpl<uint64>(Start, End, Base, std::strtoull);
}

// Digits are not required: an empty string, a lone sign or a lone dot all return true.
bool FCString::IsNumeric(const TCHAR* Str)
{
	if (!Str)
	{
		return false;
	}
	// The engine's rule: an optional sign, digits with at most one dot, nothing else.
	if (*Str == '-' || *Str == '+')
	{
		++Str;
	}
	bool bHasDot = false;
	for (; *Str; ++Str)
	{
		if (*Str == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*Str))
		{
			return false;
		}
	}
	return true;
}

const TCHAR* FCString::Spc(int32 NumSpaces)
{
	static const TCHAR Spaces[] = u"                                                                                                                                ";
	// Max is the number of spaces in the buffer.
	const int32 Max = (int32)UE_ARRAY_COUNT(Spaces) - 1;
	if (NumSpaces < 0)
	{
		NumSpaces = 0;
	}
	// Returns a pointer into the tail of the static buffer, so exactly min(NumSpaces, Max) spaces
	// remain before its terminator; for example, 3 returns Spaces + Max - 3.
	return Spaces + Max - (NumSpaces > Max ? Max : NumSpaces);
}

int32 FCString::Sprintf(TCHAR* Dest, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	// Dest is taken to have room for 1 << 16 (65536) units.
	const int32 Result = GetVarArgs(Dest, 1 << 16, Fmt, Args);
	va_end(Args);
	return Result;
}

int32 FCString::Snprintf(TCHAR* Dest, int32 DestSize, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	// Returns -1 when the output was cut to fit DestSize; see GetVarArgs.
	const int32 Result = GetVarArgs(Dest, (SIZE_T)DestSize, Fmt, Args);
	va_end(Args);
	return Result;
}

int32 FCStringAnsi::Strlen(const ANSICHAR* String) { return String ? (int32)std::char_traits<char>::length(String) : 0; }
int32 FCStringAnsi::Strcmp(const ANSICHAR* A, const ANSICHAR* B) { return std::string(A).compare(B); }
int32 FCStringAnsi::Stricmp(const ANSICHAR* A, const ANSICHAR* B)
{
	for (;; ++A, ++B)
	{
		// Casting to unsigned char keeps tolower's argument in its defined range for bytes above
		// 127.
		const int LowerA = std::tolower((unsigned char)*A);
		const int LowerB = std::tolower((unsigned char)*B);
		// A single test covers both exits: a difference, or both strings ending together, which
		// gives 0.
		if (LowerA != LowerB || LowerA == 0)
		{
			return LowerA - LowerB;
		}
	}
}
int32 FCStringAnsi::Atoi(const ANSICHAR* String) { return (int32)std::strtol(String, nullptr, 10); }
float FCStringAnsi::Atof(const ANSICHAR* String) { return (float)std::strtod(String, nullptr); }
