#include "Interfaces/IPv4/IPv4Endpoint.h"

const FIPv4Endpoint FIPv4Endpoint::Any(FIPv4Address::Any, 0);

FString FIPv4Endpoint::ToString() const
{
	return FString::Printf(TEXT("%s:%i"), *Address.ToString(), (int32)Port);
}

FText FIPv4Endpoint::ToText() const
{
	return FText::FromString(ToString());
}

bool FIPv4Endpoint::Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint)
{
	TArray<FString> Parts;
	FIPv4Address ParsedAddress;
	if (EndpointString.ParseIntoArray(Parts, TEXT(":"), false) != 2 || !FIPv4Address::Parse(Parts[0], ParsedAddress))
	{
		return false;
	}
	OutEndpoint = FIPv4Endpoint(ParsedAddress, (uint16)FCString::Atoi(*Parts[1]));
	return true;
}
