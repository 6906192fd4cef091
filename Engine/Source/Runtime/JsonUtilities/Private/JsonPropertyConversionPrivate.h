#pragma once

#include "StandInJsonPropertyConversion.h"

namespace StandInJsonConversion
{
	/** uint8 to uint64: their values are read as unsigned, and a negative number never fits them. */
	inline bool IsUnsignedNumeric(const FNumericProperty* Property)
	{
		return Property->IsA<FByteProperty>() || Property->GetCPPType().StartsWith(TEXT("uint"), ESearchCase::CaseSensitive);
	}
}
