#include "Interfaces/IPv4/IPv4Endpoint.h"

#include "IPv4Parsing.h"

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
	int32 ColonIndex = INDEX_NONE;
	if (!EndpointString.FindLastChar(TCHAR(':'), ColonIndex))
	{
		return false;
	}

	FIPv4Address ParsedAddress;
	if (!FIPv4Address::Parse(EndpointString.Left(ColonIndex), ParsedAddress))
	{
		return false;
	}

	const FString PortText = EndpointString.Mid(ColonIndex + 1);
	const TCHAR* Cursor = *PortText;
	uint32 ParsedPort = 0;
	if (!UE::Networking::Private::ReadDecimal(Cursor, 65535, ParsedPort) || *Cursor != TCHAR('\0'))
	{
		return false;
	}

	OutEndpoint = FIPv4Endpoint(ParsedAddress, (uint16)ParsedPort);
	return true;
}
