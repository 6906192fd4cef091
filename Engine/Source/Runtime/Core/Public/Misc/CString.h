#pragma once

#include "CoreTypes.h"
#include <cstdarg>

/** Character classification and case mapping of TCHAR, as the engine's TChar offers. Case mapping covers ASCII letters only, as the engine's does. */
struct CORE_API FChar
{
	static TCHAR ToUpper(TCHAR Char);
	static TCHAR ToLower(TCHAR Char);
	static bool IsUpper(TCHAR Char);
	static bool IsLower(TCHAR Char);
	static bool IsAlpha(TCHAR Char);
	static bool IsDigit(TCHAR Char);
	static bool IsAlnum(TCHAR Char);
	static bool IsHexDigit(TCHAR Char);
	static bool IsWhitespace(TCHAR Char);
	static bool IsPunct(TCHAR Char);
	static bool IsLinebreak(TCHAR Char);
	static int32 ConvertCharDigitToInt(TCHAR Char) { return (int32)Char - (int32)'0'; }
};

template <typename CharType>
struct TChar;

template <>
struct TChar<TCHAR> : FChar
{
};

/** C-string helpers on TCHAR text. */
struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR Char);
	static TCHAR* Strcpy(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src);
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen);
	static TCHAR* Strcat(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src);
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	static bool ToBool(const TCHAR* String);
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);
	static bool IsNumeric(const TCHAR* String);
	static const TCHAR* Spc(int32 NumSpaces);
	/** Formats into Dest (DestSize characters, terminator included) with the engine's printf rules; returns the length or -1 when it did not fit. */
	static int32 GetVarArgs(TCHAR* Dest, SIZE_T DestSize, const TCHAR*& Fmt, va_list ArgPtr);
	static int32 Sprintf(TCHAR* Dest, const TCHAR* Fmt, ...);
	static int32 Snprintf(TCHAR* Dest, int32 DestSize, const TCHAR* Fmt, ...);
};

/** 8-bit C-string helpers. */
struct CORE_API FCStringAnsi
{
	static int32 Strlen(const ANSICHAR* String);
	static int32 Strcmp(const ANSICHAR* A, const ANSICHAR* B);
	static int32 Stricmp(const ANSICHAR* A, const ANSICHAR* B);
	static int32 Atoi(const ANSICHAR* String);
	static float Atof(const ANSICHAR* String);
};

typedef FCString FCStringWide;
