#include "GenericPlatform/GenericPlatformHttp.h"

namespace
{
	bool IsUnreserved(uint8 Byte)
	{
		return (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9')
			|| Byte == '-' || Byte == '_' || Byte == '.' || Byte == '~';
	}
}

FString FGenericPlatformHttp::UrlEncode(const FString& UnencodedString)
{
	static const TCHAR* const Digits = TEXT("0123456789ABCDEF");
	const FTCHARToUTF8 Converted(*UnencodedString, UnencodedString.Len());
	FString Encoded;
	Encoded.Reserve(Converted.Length() * 3);
	for (int32 Index = 0; Index < Converted.Length(); ++Index)
	{
		const uint8 Byte = (uint8)Converted.Get()[Index];
		if (IsUnreserved(Byte))
		{
			Encoded.AppendChar((TCHAR)Byte);
		}
		else
		{
			Encoded.AppendChar(TEXT('%'));
			Encoded.AppendChar(Digits[Byte >> 4]);
			Encoded.AppendChar(Digits[Byte & 0x0F]);
		}
	}
	return Encoded;
}
