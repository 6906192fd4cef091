/*
 * Converts between TCHAR text in UTF-16 code units and UTF-8 or UTF-16 byte buffers. ToUtf8 joins
 * surrogate pairs into code points and encodes each with AppendUtf8. FromUtf8 decodes code points
 * with Utf8Decoding::ReadCodePoint and splits those above the basic plane into surrogate pairs
 * with AppendCodePoint. Zero code points and zero units are dropped on the way in.
 */
#include "Misc/UnicodeText.h"
#include "String/Utf8Decoding.h"

namespace UE4UnicodeText
{
	namespace
	{
		constexpr uint32 ReplacementCharacter = 0xFFFD;

		void AppendCodePoint(FString& Out, uint32 CodePoint)
		{
			if (CodePoint == 0)
			{
				// FString is null-terminated: an embedded zero would cut the text short.
				return;
			}
			if (CodePoint >= 0x10000)
			{
				CodePoint -= 0x10000;
				// Example: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D, then 0xDE00.
				Out.AppendChar((TCHAR)(0xD800 + (CodePoint >> 10)));
				Out.AppendChar((TCHAR)(0xDC00 + (CodePoint & 0x3FF)));
			}
			else
			{
				Out.AppendChar((TCHAR)CodePoint);
			}
		}

		void AppendUtf8(std::string& Out, uint32 CodePoint)
		{
			if (CodePoint < 0x80)
			{
				Out += (char)CodePoint;
			}
			else if (CodePoint < 0x800)
			{
				// Example: U+00E9 becomes 0xC3 0xA9.
				Out += (char)(0xC0 | (CodePoint >> 6));
				Out += (char)(0x80 | (CodePoint & 0x3F));
			}
			else if (CodePoint < 0x10000)
			{
				Out += (char)(0xE0 | (CodePoint >> 12));
				Out += (char)(0x80 | ((CodePoint >> 6) & 0x3F));
				Out += (char)(0x80 | (CodePoint & 0x3F));
			}
			else
			{
				Out += (char)(0xF0 | (CodePoint >> 18));
				Out += (char)(0x80 | ((CodePoint >> 12) & 0x3F));
				Out += (char)(0x80 | ((CodePoint >> 6) & 0x3F));
				Out += (char)(0x80 | (CodePoint & 0x3F));
			}
		}

		bool IsHighSurrogate(uint32 Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
		bool IsLowSurrogate(uint32 Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }
	}

	std::string ToUtf8(const TCHAR* Text, int32 Len)
	{
		std::string Out;
		// Reserves the size needed when all text is ASCII; longer output grows the string.
		Out.reserve((size_t)Len);
		for (int32 Index = 0; Index < Len; ++Index)
		{
			uint32 Unit = (uint32)Text[Index];
			// A high surrogate is joined only with a low surrogate that follows within Len, and
			// the pair is consumed as one code point.
			if (IsHighSurrogate(Unit) && Index + 1 < Len && IsLowSurrogate((uint32)Text[Index + 1]))
			{
				Unit = 0x10000 + ((Unit - 0xD800) << 10) + ((uint32)Text[Index + 1] - 0xDC00);
				++Index;
			}
			else if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit))
			{
				// An unpaired surrogate of either kind is written as U+FFFD, in three bytes.
				Unit = ReplacementCharacter;
			}
			AppendUtf8(Out, Unit);
		}
		return Out;
	}

	FString FromUtf8(const uint8* Bytes, int64 Count)
	{
		FString Out;
		Out.Reserve((int32)Count);
		int64 Index = 0;
		while (Index < Count)
		{
			// Index moves only inside ReadCodePoint, which is given the replacement character to
			// yield for a malformed sequence.
			AppendCodePoint(Out, Utf8Decoding::ReadCodePoint(Bytes, Count, Index, ReplacementCharacter));
		}
		return Out;
	}

	FString FromUtf16(const uint8* Bytes, int64 Count, bool bBigEndian)
	{
		FString Out;
		Out.Reserve((int32)(Count / 2));
		// A trailing odd byte is ignored, and a byte-order mark is not stripped, so it is kept as
		// U+FEFF; the caller picks the byte order.
		for (int64 Index = 0; Index + 1 < Count; Index += 2)
		{
			const TCHAR Unit = bBigEndian ? (TCHAR)((Bytes[Index] << 8) | Bytes[Index + 1]) : (TCHAR)(Bytes[Index] | (Bytes[Index + 1] << 8));
			if (Unit != 0)
			{
				Out.AppendChar(Unit);
			}
		}
		return Out;
	}

	bool IsPureAnsi(const TCHAR* Text, int32 Len)
	{
		for (int32 Index = 0; Index < Len; ++Index)
		{
			// Any unit above 0x7F, surrogates included, fails the test, and empty text counts as
			// ASCII.
			if ((uint32)Text[Index] > 0x7F)
			{
				return false;
			}
		}
		return true;
	}
}
