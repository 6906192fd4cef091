#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"

class FInternetAddr;
class ISocketSubsystem;

/** An IPv4 address with a port. */
struct NETWORKING_API FIPv4Endpoint
{
	FIPv4Address Address;
	uint16 Port = 0;

	FIPv4Endpoint() = default;

	FIPv4Endpoint(const FIPv4Address& InAddress, uint16 InPort)
		: Address(InAddress)
		, Port(InPort)
	{
	}

	/** The address and port of a socket subsystem's address (0.0.0.0:0 for a null one). */
	explicit FIPv4Endpoint(const TSharedPtr<FInternetAddr>& InternetAddr);

	/** The endpoint as an address of the platform's socket subsystem, for the socket calls. */
	TSharedRef<FInternetAddr> ToInternetAddr() const;
	TSharedRef<FInternetAddr> ToInternetAddrIPV4() const { return ToInternetAddr(); }

	bool operator==(const FIPv4Endpoint& Other) const { return Address == Other.Address && Port == Other.Port; }
	bool operator!=(const FIPv4Endpoint& Other) const { return !(*this == Other); }

	/** "a.b.c.d:port". */
	FString ToString() const;
	FText ToText() const;

	/**
	 * Reads "a.b.c.d:port" as the engine does: exactly one colon, the address as FIPv4Address::Parse reads it, the port
	 * read with FCString::Atoi keeping its low 16 bits. A failure leaves OutEndpoint as it was.
	 */
	static bool Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint);

	/** Takes the platform's socket subsystem for ToInternetAddr; the Networking module calls it at start-up. */
	static void Initialize();

	/** The subsystem ToInternetAddr uses, so that worker threads never need the module manager. */
	static ISocketSubsystem* CachedSocketSubsystem;

	friend uint32 GetTypeHash(const FIPv4Endpoint& Endpoint)
	{
		return HashCombine(GetTypeHash(Endpoint.Address), (uint32)Endpoint.Port);
	}

	/** 0.0.0.0:0. */
	static const FIPv4Endpoint Any;
};
