/*
 * Measures and trims UTF-16 text by its UTF-8 byte length and replaces characters a file name
 * should not hold. A surrogate pair counts as 4 bytes and a lone surrogate as 3.
 */
#include "NorvoFileNameText.h"

namespace
{
	/** Whether Text holds a surrogate pair at Index. */
	bool IsSurrogatePairAt(const FString& Text, int32 Index)
	{
		// Index must lie inside Text; only the second unit is bounds-checked, so a high surrogate
		// at the end is no pair.
		return NorvoFileNameText::IsHighSurrogate(Text[Index]) && Index + 1 < Text.Len() && NorvoFileNameText::IsLowSurrogate(Text[Index + 1]);
	}

	/** The UTF-8 bytes of the character at Index, and how many units of Text it takes (OutUnits). */
	int32 Utf8BytesAt(const FString& Text, int32 Index, int32& OutUnits)
	{
		if (IsSurrogatePairAt(Text, Index))
		{
			OutUnits = 2;
			return 4;
		}
		OutUnits = 1;
		const uint32 Unit = (uint32)Text[Index];
		// For example, "A" (0x41) takes 1 byte, "é" (0xE9) takes 2 and "€" (0x20AC) takes 3.
		return Unit < 0x80 ? 1 : (Unit < 0x800 ? 2 : 3);
	}

	bool IsNameControlCharacter(TCHAR Char)
	{
		return Char < 0x20 || (Char >= 0x7F && Char <= 0x9F) || Char == 0x2028 || Char == 0x2029;
	}
}

int32 NorvoFileNameText::CountUtf8Bytes(const FString& Text)
{
	int32 Bytes = 0;
	int32 Units = 0;
	for (int32 Index = 0; Index < Text.Len(); Index += Units)
	{
		Bytes += Utf8BytesAt(Text, Index, Units);
	}
	return Bytes;
}

FString NorvoFileNameText::CutToUtf8Bytes(const FString& Text, int32 MaxBytes)
{
	int32 Bytes = 0;
	int32 End = 0;
	while (End < Text.Len())
	{
		int32 Units = 0;
		const int32 CharBytes = Utf8BytesAt(Text, End, Units);
		// Stops before the first character that would go past MaxBytes, so a pair is never split;
		// a MaxBytes of zero or less gives an empty string.
		if (Bytes + CharBytes > MaxBytes)
		{
			break;
		}
		Bytes += CharBytes;
		End += Units;
	}
	return Text.Left(End);
}

FString NorvoFileNameText::ReplaceUnwritable(const FString& Text, TCHAR Replacement)
{
	FString Written = Text;
	for (int32 Index = 0; Index < Written.Len(); ++Index)
	{
		if (IsSurrogatePairAt(Written, Index))
		{
			// Both units of a valid pair are kept and skipped together.
			++Index;
			continue;
		}
		const TCHAR Char = Written[Index];
		// A lone surrogate cannot be encoded, so it is replaced like a control character.
		if (IsNameControlCharacter(Char) || IsHighSurrogate(Char) || IsLowSurrogate(Char))
		{
			Written[Index] = Replacement;
		}
	}
	return Written;
}
