#pragma once

#include "CoreMinimal.h"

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
		WriteString(Stream, FString::Printf(TEXT("%g"), Value));
	}

	static void WriteDouble(FString& Stream, double Value)
	{
		WriteString(Stream, FString::Printf(TEXT("%.17g"), Value));
	}
};
