#pragma once

#include "CoreTypes.h"

namespace Utf8Decoding
{
	/**
	 * Reads one code point from UTF-8 and moves Index past it. Anything malformed (a stray continuation byte, a
	 * truncated or overlong sequence, an encoded surrogate, a value past U+10FFFF) reads as Replacement and consumes
	 * only its lead byte, so the next valid character is still found.
	 */
	inline uint32 ReadCodePoint(const uint8* Bytes, int64 Count, int64& Index, uint32 Replacement)
	{
		const uint8 Lead = Bytes[Index++];
		if (Lead < 0x80)
		{
			return Lead;
		}
		int32 Extra = 0;
		uint32 CodePoint = 0;
		uint32 Minimum = 0;
		if ((Lead & 0xE0) == 0xC0)
		{
			Extra = 1;
			CodePoint = Lead & 0x1F;
			Minimum = 0x80;
		}
		else if ((Lead & 0xF0) == 0xE0)
		{
			Extra = 2;
			CodePoint = Lead & 0x0F;
			Minimum = 0x800;
		}
		else if ((Lead & 0xF8) == 0xF0)
		{
			Extra = 3;
			CodePoint = Lead & 0x07;
			Minimum = 0x10000;
		}
		else
		{
			return Replacement;
		}
		if (Index + Extra > Count)
		{
			return Replacement;
		}
		for (int32 i = 0; i < Extra; ++i)
		{
			const uint8 Continuation = Bytes[Index + i];
			if ((Continuation & 0xC0) != 0x80)
			{
				return Replacement;
			}
			CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
		}
		if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
		{
			return Replacement;
		}
		Index += Extra;
		return CodePoint;
	}
}
