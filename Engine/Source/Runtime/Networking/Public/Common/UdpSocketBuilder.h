#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"

class FSocket;

/**
 * Builds a UDP socket of the platform's socket subsystem step by step:
 *
 *     FSocket* Socket = FUdpSocketBuilder(TEXT("Listener")).AsNonBlocking().BoundToEndpoint(Endpoint).WithReceiveBufferSize(65536);
 *
 * Build gives null (with the reason in the log) when any step fails; the caller destroys the socket it gets through
 * the subsystem.
 */
class NETWORKING_API FUdpSocketBuilder
{
public:
	explicit FUdpSocketBuilder(const FString& InDescription);

	FUdpSocketBuilder& AsBlocking();
	FUdpSocketBuilder& AsNonBlocking();
	FUdpSocketBuilder& AsReusable();
	FUdpSocketBuilder& BoundToAddress(const FIPv4Address& Address);
	FUdpSocketBuilder& BoundToEndpoint(const FIPv4Endpoint& Endpoint);
	FUdpSocketBuilder& BoundToPort(uint16 Port);
	FUdpSocketBuilder& JoinedToGroup(const FIPv4Address& GroupAddress);
	FUdpSocketBuilder& JoinedToGroup(const FIPv4Address& GroupAddress, const FIPv4Address& InterfaceAddress);
	FUdpSocketBuilder& WithBroadcast();
	FUdpSocketBuilder& WithMulticastLoopback();
	FUdpSocketBuilder& WithMulticastTtl(uint8 TimeToLive);
	FUdpSocketBuilder& WithMulticastInterface(const FIPv4Address& InterfaceAddress);
	FUdpSocketBuilder& WithReceiveBufferSize(int32 SizeInBytes);
	FUdpSocketBuilder& WithSendBufferSize(int32 SizeInBytes);

	operator FSocket*() const { return Build(); }
	FSocket* Build() const;

private:
	bool bBlocking = false;
	bool bBound = false;
	FIPv4Endpoint BoundEndpoint = FIPv4Endpoint::Any;
	bool bBroadcast = false;
	FString Description;
	TArray<FIPv4Address> JoinedGroups;
	bool bMulticastLoopback = false;
	uint8 MulticastTtl = 1;
	FIPv4Address MulticastInterface = FIPv4Address::Any;
	int32 ReceiveBufferSize = 0;
	bool bReusable = false;
	int32 SendBufferSize = 0;
};
