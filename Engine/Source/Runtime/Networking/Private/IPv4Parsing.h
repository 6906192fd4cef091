#pragma once

#include "CoreMinimal.h"

namespace UE::Networking::Private
{
	/**
	 * Reads one run of decimal digits at Cursor and moves past it. Fails on an empty run or a value above MaxValue;
	 * the digit count is bounded so no text can overflow the accumulator.
	 */
	inline bool ReadDecimal(const TCHAR*& Cursor, uint32 MaxValue, uint32& OutValue)
	{
		uint32 Value = 0;
		int32 Digits = 0;
		while (*Cursor >= TCHAR('0') && *Cursor <= TCHAR('9'))
		{
			Value = Value * 10 + (uint32)(*Cursor - TCHAR('0'));
			++Cursor;
			++Digits;
			if (Value > MaxValue || Digits > 9)
			{
				return false;
			}
		}
		if (Digits == 0)
		{
			return false;
		}
		OutValue = Value;
		return true;
	}
}
