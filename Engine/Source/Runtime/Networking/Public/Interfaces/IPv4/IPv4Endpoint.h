#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"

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

	friend uint32 GetTypeHash(const FIPv4Endpoint& Endpoint)
	{
		return HashCombine(GetTypeHash(Endpoint.Address), (uint32)Endpoint.Port);
	}

	/** 0.0.0.0:0. */
	static const FIPv4Endpoint Any;
};
