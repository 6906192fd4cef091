#include "Interfaces/IPv4/IPv4Address.h"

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
	TArray<FString> Parts;
	if (AddressString.ParseIntoArray(Parts, TEXT("."), false) != 4)
	{
		return false;
	}
	// Each part goes through the engine's integer conversion and keeps its low byte, as the engine's parser does.
	uint8 Bytes[4];
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Bytes[Index] = (uint8)FCString::Atoi(*Parts[Index]);
	}
	OutAddress = FIPv4Address(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
	return true;
}
