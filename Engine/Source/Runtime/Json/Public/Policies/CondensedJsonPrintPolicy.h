#pragma once

#include "Policies/JsonPrintPolicy.h"

/** Writes JSON without any white space. */
template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FString& Stream) {}
	static void WriteTabs(FString& Stream, int32 Count) {}
	static void WriteSpace(FString& Stream) {}
};
