#include "NorvoFunctionLibrary.h"

#include "NorvoVirtualProductionServer.h"

bool UNorvoFunctionLibrary::Parse(const FString& Text, FIPv4Address& OutAddress)
{
	TArray<FString> Parts;
	Text.ParseIntoArray(Parts, TEXT("."), false);
	if (Parts.Num() != 4)
	{
		return false;
	}
	for (const FString& Part : Parts)
	{
		if (!Part.IsNumeric())
		{
			return false;
		}
	}
	OutAddress = FIPv4Address((uint8)FCString::Atoi(*Parts[0]), (uint8)FCString::Atoi(*Parts[1]), (uint8)FCString::Atoi(*Parts[2]), (uint8)FCString::Atoi(*Parts[3]));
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
