#pragma once

#include "CoreTypes.h"
#include "Misc/CString.h"

// Reading "Key=Value" text the way the engine's FParse::Value does for the maths types' InitFromString:
// the key is found anywhere in the text, ignoring case, and the number that follows it is read.
namespace UE::Math::Private
{
	inline bool ParseKeyedFloat(const TCHAR* Stream, const TCHAR* Key, float& OutValue)
	{
		const TCHAR* Found = FCString::Stristr(Stream, Key);
		if (Found == nullptr)
		{
			return false;
		}
		OutValue = FCString::Atof(Found + FCString::Strlen(Key));
		return true;
	}

	inline bool ParseKeyedInt(const TCHAR* Stream, const TCHAR* Key, int32& OutValue)
	{
		const TCHAR* Found = FCString::Stristr(Stream, Key);
		if (Found == nullptr)
		{
			return false;
		}
		OutValue = FCString::Atoi(Found + FCString::Strlen(Key));
		return true;
	}
}
