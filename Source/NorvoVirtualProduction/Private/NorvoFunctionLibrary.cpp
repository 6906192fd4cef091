#include "NorvoFunctionLibrary.h"

#include "NorvoVirtualProductionServer.h"

bool UNorvoFunctionLibrary::Parse(const FString& Text, FIPv4Address& OutAddress)
{
	TArray<FString> Parts;
	if (Text.ParseIntoArray(Parts, TEXT("."), false) != 4)
	{
		return false;
	}
	uint8 Octets[4];
	for (int32 PartIndex = 0; PartIndex < 4; ++PartIndex)
	{
		const FString& Part = Parts[PartIndex];
		if (Part.IsEmpty())
		{
			return false;
		}
		int32 Value = 0;
		for (int32 Index = 0; Index < Part.Len(); ++Index)
		{
			if (!FChar::IsDigit(Part[Index]))
			{
				return false;
			}
			Value = Value * 10 + FChar::ConvertCharDigitToInt(Part[Index]);
			if (Value > 255)
			{
				return false;
			}
		}
		Octets[PartIndex] = (uint8)Value;
	}
	OutAddress = FIPv4Address(Octets[0], Octets[1], Octets[2], Octets[3]);
	return true;
}

void UNorvoFunctionLibrary::SetBroadcastIps(const TArray<FString>& Ips)
{
	TArray<FIPv4Address> Addresses;
	for (const FString& Ip : Ips)
	{
		FIPv4Address Address;
		if (Parse(Ip, Address))
		{
			Addresses.AddUnique(Address);
		}
	}
	FNorvoVirtualProductionServer::Get().SetIps(Addresses);
}
