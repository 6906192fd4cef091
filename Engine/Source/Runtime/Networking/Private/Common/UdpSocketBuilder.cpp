#include "Common/UdpSocketBuilder.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

DEFINE_LOG_CATEGORY_STATIC(LogUdpSocketBuilder, Log, All);

FUdpSocketBuilder::FUdpSocketBuilder(const FString& InDescription)
	: Description(InDescription)
{
}

FUdpSocketBuilder& FUdpSocketBuilder::AsBlocking()
{
	bBlocking = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::AsNonBlocking()
{
	bBlocking = false;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::AsReusable()
{
	bReusable = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::BoundToAddress(const FIPv4Address& Address)
{
	BoundEndpoint = FIPv4Endpoint(Address, BoundEndpoint.Port);
	bBound = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::BoundToEndpoint(const FIPv4Endpoint& Endpoint)
{
	BoundEndpoint = Endpoint;
	bBound = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::BoundToPort(uint16 Port)
{
	BoundEndpoint = FIPv4Endpoint(BoundEndpoint.Address, Port);
	bBound = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::JoinedToGroup(const FIPv4Address& GroupAddress)
{
	JoinedGroups.Add(GroupAddress);
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::JoinedToGroup(const FIPv4Address& GroupAddress, const FIPv4Address& InterfaceAddress)
{
	JoinedGroups.Add(GroupAddress);
	MulticastInterface = InterfaceAddress;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithBroadcast()
{
	bBroadcast = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithMulticastLoopback()
{
	bMulticastLoopback = true;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithMulticastTtl(uint8 TimeToLive)
{
	MulticastTtl = TimeToLive;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithMulticastInterface(const FIPv4Address& InterfaceAddress)
{
	MulticastInterface = InterfaceAddress;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithReceiveBufferSize(int32 SizeInBytes)
{
	ReceiveBufferSize = SizeInBytes;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithSendBufferSize(int32 SizeInBytes)
{
	SendBufferSize = SizeInBytes;
	return *this;
}

FSocket* FUdpSocketBuilder::Build() const
{
	ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	if (Subsystem == nullptr)
	{
		UE_LOG(LogUdpSocketBuilder, Error, TEXT("No socket subsystem to build UDP socket '%s' with."), *Description);
		return nullptr;
	}
	FSocket* Socket = Subsystem->CreateSocket(NAME_DGram, Description, FNetworkProtocolTypes::IPv4);
	if (Socket == nullptr)
	{
		UE_LOG(LogUdpSocketBuilder, Error, TEXT("UDP socket '%s' could not be created."), *Description);
		return nullptr;
	}

	auto Fail = [Subsystem, Socket, this](const TCHAR* Step) -> FSocket* {
		UE_LOG(LogUdpSocketBuilder, Error, TEXT("UDP socket '%s': %s failed (%s)."), *Description, Step, Subsystem->GetSocketError(Subsystem->GetLastErrorCode()));
		Subsystem->DestroySocket(Socket);
		return nullptr;
	};

	if (!Socket->SetReuseAddr(bReusable))
	{
		return Fail(TEXT("allowing the address to be reused"));
	}
	if (!Socket->SetNonBlocking(!bBlocking))
	{
		return Fail(TEXT("setting the blocking mode"));
	}
	if (bBound && !Socket->Bind(*BoundEndpoint.ToInternetAddr()))
	{
		return Fail(*FString::Printf(TEXT("binding to %s"), *BoundEndpoint.ToString()));
	}
	if (!Socket->SetBroadcast(bBroadcast))
	{
		return Fail(TEXT("setting broadcast"));
	}
	if (!Socket->SetMulticastLoopback(bMulticastLoopback) || !Socket->SetMulticastTtl(MulticastTtl))
	{
		return Fail(TEXT("setting the multicast options"));
	}
	if (MulticastInterface != FIPv4Address::Any && !Socket->SetMulticastInterface(*FIPv4Endpoint(MulticastInterface, 0).ToInternetAddr()))
	{
		return Fail(TEXT("choosing the multicast interface"));
	}
	for (const FIPv4Address& Group : JoinedGroups)
	{
		const bool bJoined = MulticastInterface != FIPv4Address::Any
			? Socket->JoinMulticastGroup(*FIPv4Endpoint(Group, 0).ToInternetAddr(), *FIPv4Endpoint(MulticastInterface, 0).ToInternetAddr())
			: Socket->JoinMulticastGroup(*FIPv4Endpoint(Group, 0).ToInternetAddr());
		if (!bJoined)
		{
			return Fail(*FString::Printf(TEXT("joining multicast group %s"), *Group.ToString()));
		}
	}
	int32 NewSize = 0;
	if (ReceiveBufferSize > 0)
	{
		Socket->SetReceiveBufferSize(ReceiveBufferSize, NewSize);
	}
	if (SendBufferSize > 0)
	{
		Socket->SetSendBufferSize(SendBufferSize, NewSize);
	}
	return Socket;
}
