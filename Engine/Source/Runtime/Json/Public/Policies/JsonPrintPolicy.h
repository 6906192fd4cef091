#pragma once

#include "CoreMinimal.h"
#include <cstdio>

/** How a JSON writer spells what it writes; the pretty and condensed policies differ only in white space. */
template <class CharType>
struct TJsonPrintPolicy
{
	static void WriteChar(FString& Stream, CharType Char)
	{
		Stream.AppendChar(Char);
	}

	static void WriteString(FString& Stream, const FString& String)
	{
		Stream.Append(String);
	}

	static void WriteFloat(FString& Stream, float Value)
	{
		WriteNumber(Stream, "%g", (double)Value);
	}

	static void WriteDouble(FString& Stream, double Value)
	{
		WriteNumber(Stream, "%.17g", Value);
	}

private:
	/** The text printf gives the number, written straight into the stream: numbers are much of what documents hold. */
	static void WriteNumber(FString& Stream, const char* Format, double Value)
	{
		char Text[64];
		const int Length = std::snprintf(Text, sizeof(Text), Format, Value);
		TCHAR Wide[64];
		for (int Index = 0; Index < Length && Index < 64; ++Index)
		{
			Wide[Index] = (TCHAR)Text[Index];
		}
		Stream.Append(Wide, Length < 64 ? Length : 64);
	}
};
