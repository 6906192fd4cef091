#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "IPAddress.h"
#include "SocketSubsystem.h"

ISocketSubsystem* FIPv4Endpoint::CachedSocketSubsystem = nullptr;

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

FIPv4Endpoint::FIPv4Endpoint(const TSharedPtr<FInternetAddr>& InternetAddr)
{
	if (InternetAddr.IsValid())
	{
		uint32 Ip = 0;
		InternetAddr->GetIp(Ip);
		Address = FIPv4Address(Ip);
		Port = (uint16)InternetAddr->GetPort();
	}
}

void FIPv4Endpoint::Initialize()
{
	CachedSocketSubsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
}

TSharedRef<FInternetAddr> FIPv4Endpoint::ToInternetAddr() const
{
	ISocketSubsystem* Subsystem = CachedSocketSubsystem ? CachedSocketSubsystem : ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	check(Subsystem != nullptr);
	return Subsystem->CreateInternetAddr(Address.Value, Port);
}
