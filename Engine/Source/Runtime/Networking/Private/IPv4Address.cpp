#include "Interfaces/IPv4/IPv4Address.h"

#include "IPv4Parsing.h"

const FIPv4Address FIPv4Address::Any(0, 0, 0, 0);
const FIPv4Address FIPv4Address::InternalLoopback(127, 0, 0, 1);
const FIPv4Address FIPv4Address::LanBroadcast(255, 255, 255, 255);

FString FIPv4Address::ToString() const
{
	return FString::Printf(TEXT("%i.%i.%i.%i"), (int32)A, (int32)B, (int32)C, (int32)D);
}

FText FIPv4Address::ToText() const
{
	return FText::FromString(ToString());
}

bool FIPv4Address::Parse(const FString& AddressString, FIPv4Address& OutAddress)
{
	const TCHAR* Cursor = *AddressString;
	uint8 Bytes[4];
	for (int32 Index = 0; Index < 4; ++Index)
	{
		uint32 Part = 0;
		if (!UE::Networking::Private::ReadDecimal(Cursor, 255, Part))
		{
			return false;
		}
		Bytes[Index] = (uint8)Part;
		const TCHAR Expected = Index < 3 ? TCHAR('.') : TCHAR('\0');
		if (*Cursor != Expected)
		{
			return false;
		}
		if (Index < 3)
		{
			++Cursor;
		}
	}
	OutAddress = FIPv4Address(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
	return true;
}
