/*
 * Converts UTF-16 TCHAR text to and from UTF-8 or 7-bit ANSI bytes. Each UTF direction has a
 * length function that walks the source exactly as its converter does, so callers can size the
 * destination first. Each converter writes at most DestLen units and adds no terminator. Lone
 * surrogates become the replacement code point.
 */
#include "Containers/StringConv.h"
#include "String/Utf8Decoding.h"

namespace
{
	constexpr uint32 ReplacementCodepoint = (uint32)StringConv::BogusChar;

	FORCEINLINE bool IsHighSurrogate(uint32 Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
	FORCEINLINE bool IsLowSurrogate(uint32 Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

	/** Reads one code point from UTF-16; a lone surrogate reads as the replacement character. */
	uint32 ReadUtf16(const TCHAR* Source, int32 SourceLen, int32& Index)
	{
		const uint32 Unit = (uint32)Source[Index++];
		if (IsHighSurrogate(Unit))
		{
			if (Index < SourceLen && IsLowSurrogate((uint32)Source[Index]))
			{
				const uint32 Low = (uint32)Source[Index++];
				// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
				return 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
			}
			return ReplacementCodepoint;
		}
		if (IsLowSurrogate(Unit))
		{
			return ReplacementCodepoint;
		}
		return Unit;
	}

	int32 Utf8Width(uint32 Codepoint)
	{
		// U+00E9 needs 2 bytes, U+20AC needs 3 and U+1F600 needs 4.
		return Codepoint < 0x80 ? 1 : (Codepoint < 0x800 ? 2 : (Codepoint < 0x10000 ? 3 : 4));
	}

	uint32 ReadUtf8(const ANSICHAR* Source, int32 SourceLen, int32& Index)
	{
		int64 Position = Index;
		const uint32 CodePoint = Utf8Decoding::ReadCodePoint((const uint8*)Source, SourceLen, Position, ReplacementCodepoint);
		Index = (int32)Position;
		return CodePoint;
	}
}

int32 StringConv::Utf8LengthOfTChars(const TCHAR* Source, int32 SourceLen)
{
	int32 Length = 0;
	for (int32 Index = 0; Index < SourceLen;)
	{
		Length += Utf8Width(ReadUtf16(Source, SourceLen, Index));
	}
	return Length;
}

void StringConv::TCharsToUtf8(ANSICHAR* Dest, int32 DestLen, const TCHAR* Source, int32 SourceLen)
{
	int32 Out = 0;
	for (int32 Index = 0; Index < SourceLen;)
	{
		const uint32 Codepoint = ReadUtf16(Source, SourceLen, Index);
		const int32 Width = Utf8Width(Codepoint);
		// Stops before a code point that would not fit whole, so the output never ends in a
		// partial sequence.
		if (Out + Width > DestLen)
		{
			break;
		}
		switch (Width)
		{
			case 1:
				Dest[Out++] = (ANSICHAR)Codepoint;
				break;
			case 2:
				// U+00E9 becomes 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
				Dest[Out++] = (ANSICHAR)(0xC0 | (Codepoint >> 6));
				Dest[Out++] = (ANSICHAR)(0x80 | (Codepoint & 0x3F));
				break;
			case 3:
				Dest[Out++] = (ANSICHAR)(0xE0 | (Codepoint >> 12));
				Dest[Out++] = (ANSICHAR)(0x80 | ((Codepoint >> 6) & 0x3F));
				Dest[Out++] = (ANSICHAR)(0x80 | (Codepoint & 0x3F));
				break;
			default:
				Dest[Out++] = (ANSICHAR)(0xF0 | (Codepoint >> 18));
				Dest[Out++] = (ANSICHAR)(0x80 | ((Codepoint >> 12) & 0x3F));
				Dest[Out++] = (ANSICHAR)(0x80 | ((Codepoint >> 6) & 0x3F));
				Dest[Out++] = (ANSICHAR)(0x80 | (Codepoint & 0x3F));
				break;
		}
	}
}

int32 StringConv::TCharLengthOfUtf8(const ANSICHAR* Source, int32 SourceLen)
{
	int32 Length = 0;
	for (int32 Index = 0; Index < SourceLen;)
	{
		// Code points above 0xFFFF need a surrogate pair, which is two units.
		Length += ReadUtf8(Source, SourceLen, Index) > 0xFFFF ? 2 : 1;
	}
	return Length;
}

void StringConv::Utf8ToTChars(TCHAR* Dest, int32 DestLen, const ANSICHAR* Source, int32 SourceLen)
{
	int32 Out = 0;
	for (int32 Index = 0; Index < SourceLen;)
	{
		const uint32 Codepoint = ReadUtf8(Source, SourceLen, Index);
		if (Codepoint > 0xFFFF)
		{
			if (Out + 2 > DestLen)
			{
				break;
			}
			const uint32 Offset = Codepoint - 0x10000;
			// For 0x1F600, Offset is 0xF600, giving a high unit of 0xD83D and a low unit of
			// 0xDE00.
			Dest[Out++] = (TCHAR)(0xD800 + (Offset >> 10));
			Dest[Out++] = (TCHAR)(0xDC00 + (Offset & 0x3FF));
		}
		else
		{
			if (Out + 1 > DestLen)
			{
				break;
			}
			Dest[Out++] = (TCHAR)Codepoint;
		}
	}
}

void StringConv::TCharsToAnsi(ANSICHAR* Dest, int32 DestLen, const TCHAR* Source, int32 SourceLen)
{
	const int32 Count = DestLen < SourceLen ? DestLen : SourceLen;
	for (int32 i = 0; i < Count; ++i)
	{
		// Each unit maps to one byte, so a surrogate pair yields two bogus characters.
		Dest[i] = Source[i] < 0x80 ? (ANSICHAR)Source[i] : BogusChar;
	}
}

void StringConv::AnsiToTChars(TCHAR* Dest, int32 DestLen, const ANSICHAR* Source, int32 SourceLen)
{
	const int32 Count = DestLen < SourceLen ? DestLen : SourceLen;
	for (int32 i = 0; i < Count; ++i)
	{
		// As the engine's ANSI conversion: a byte outside 7-bit ASCII has no meaning of its own, so it becomes the bogus character.
		Dest[i] = (uint8)Source[i] < 0x80 ? (TCHAR)Source[i] : (TCHAR)BogusChar;
	}
}
