#include "BSDSockets/SocketsBSD.h"
#include "BSDSockets/IPAddressBSD.h"
#include "SocketSubsystem.h"
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	const FInternetAddrBSD* AsBSD(const FInternetAddr& Addr)
	{
		// Every address of this subsystem is a BSD one; an address of another kind cannot be given to the calls.
		return Addr.GetProtocolType() == FNetworkProtocolTypes::IPv4 ? static_cast<const FInternetAddrBSD*>(&Addr) : nullptr;
	}

	int ToPollTimeout(FTimespan WaitTime)
	{
		const double Milliseconds = WaitTime.GetTotalMilliseconds();
		if (Milliseconds <= 0.0)
		{
			return 0;
		}
		return Milliseconds >= 2147483647.0 ? 2147483647 : (int)(Milliseconds + 0.999);
	}
}

FSocketBSD::FSocketBSD(int InDescriptor, ESocketType InSocketType, const FString& InSocketDescription, const FName& InProtocol, ISocketSubsystem* InSubsystem)
	: FSocket(InSocketType, InSocketDescription, InProtocol)
	, Descriptor(InDescriptor)
	, Subsystem(InSubsystem)
{
}

FSocketBSD::~FSocketBSD()
{
	Close();
}

bool FSocketBSD::Shutdown(ESocketShutdownMode Mode)
{
	const int How = Mode == ESocketShutdownMode::Read ? SHUT_RD : (Mode == ESocketShutdownMode::Write ? SHUT_WR : SHUT_RDWR);
	return Descriptor >= 0 && shutdown(Descriptor, How) == 0;
}

bool FSocketBSD::Close()
{
	if (Descriptor < 0)
	{
		return false;
	}
	const int Result = close(Descriptor);
	Descriptor = -1;
	return Result == 0;
}

bool FSocketBSD::Bind(const FInternetAddr& Addr)
{
	const FInternetAddrBSD* BSDAddr = AsBSD(Addr);
	return BSDAddr && Descriptor >= 0 && bind(Descriptor, (const sockaddr*)&BSDAddr->GetSockAddr(), sizeof(sockaddr_in)) == 0;
}

bool FSocketBSD::Connect(const FInternetAddr& Addr)
{
	const FInternetAddrBSD* BSDAddr = AsBSD(Addr);
	if (!BSDAddr || Descriptor < 0)
	{
		return false;
	}
	// A non-blocking connect reports "in progress"; the connection then completes (or fails) in the background.
	return connect(Descriptor, (const sockaddr*)&BSDAddr->GetSockAddr(), sizeof(sockaddr_in)) == 0 || errno == EINPROGRESS;
}

bool FSocketBSD::Listen(int32 MaxBacklog)
{
	return Descriptor >= 0 && listen(Descriptor, MaxBacklog) == 0;
}

bool FSocketBSD::WaitForPendingConnection(bool& bHasPendingConnection, const FTimespan& WaitTime)
{
	bHasPendingConnection = false;
	const int Result = WaitFor(ESocketWaitConditions::WaitForRead, WaitTime);
	bHasPendingConnection = Result > 0;
	return Result >= 0;
}

bool FSocketBSD::HasPendingData(uint32& PendingDataSize)
{
	PendingDataSize = 0;
	if (WaitFor(ESocketWaitConditions::WaitForRead, FTimespan::Zero()) <= 0)
	{
		return false;
	}
	int Available = 0;
	if (ioctl(Descriptor, FIONREAD, &Available) != 0)
	{
		return false;
	}
	PendingDataSize = (uint32)Available;
	return true;
}

FSocket* FSocketBSD::Accept(const FString& InSocketDescription)
{
	const int NewDescriptor = Descriptor >= 0 ? accept4(Descriptor, nullptr, nullptr, SOCK_CLOEXEC) : -1;
	return NewDescriptor >= 0 ? new FSocketBSD(NewDescriptor, SocketType, InSocketDescription, SocketProtocol, Subsystem) : nullptr;
}

FSocket* FSocketBSD::Accept(FInternetAddr& OutAddr, const FString& InSocketDescription)
{
	sockaddr_in Peer;
	socklen_t PeerSize = sizeof(Peer);
	const int NewDescriptor = Descriptor >= 0 ? accept4(Descriptor, (sockaddr*)&Peer, &PeerSize, SOCK_CLOEXEC) : -1;
	if (NewDescriptor < 0)
	{
		return nullptr;
	}
	if (OutAddr.GetProtocolType() == FNetworkProtocolTypes::IPv4)
	{
		static_cast<FInternetAddrBSD&>(OutAddr).SetSockAddr(Peer);
	}
	return new FSocketBSD(NewDescriptor, SocketType, InSocketDescription, SocketProtocol, Subsystem);
}

bool FSocketBSD::SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination)
{
	BytesSent = 0;
	const FInternetAddrBSD* BSDAddr = AsBSD(Destination);
	if (!BSDAddr || Descriptor < 0 || Count < 0)
	{
		return false;
	}
	const ssize_t Result = sendto(Descriptor, Data, (size_t)Count, MSG_NOSIGNAL, (const sockaddr*)&BSDAddr->GetSockAddr(), sizeof(sockaddr_in));
	if (Result < 0)
	{
		return false;
	}
	BytesSent = (int32)Result;
	return true;
}

bool FSocketBSD::Send(const uint8* Data, int32 Count, int32& BytesSent)
{
	BytesSent = 0;
	if (Descriptor < 0 || Count < 0)
	{
		return false;
	}
	// No SIGPIPE: a peer that went away is an error of this call, not the end of the process.
	const ssize_t Result = send(Descriptor, Data, (size_t)Count, MSG_NOSIGNAL);
	if (Result < 0)
	{
		return false;
	}
	BytesSent = (int32)Result;
	return true;
}

bool FSocketBSD::RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags)
{
	BytesRead = 0;
	if (Descriptor < 0 || BufferSize < 0)
	{
		return false;
	}
	sockaddr_in From;
	socklen_t FromSize = sizeof(From);
	const int SystemFlags = ((Flags & ESocketReceiveFlags::Peek) ? MSG_PEEK : 0) | ((Flags & ESocketReceiveFlags::WaitAll) ? MSG_WAITALL : 0);
	const ssize_t Result = recvfrom(Descriptor, Data, (size_t)BufferSize, SystemFlags, (sockaddr*)&From, &FromSize);
	if (Result < 0)
	{
		return false;
	}
	if (Source.GetProtocolType() == FNetworkProtocolTypes::IPv4)
	{
		static_cast<FInternetAddrBSD&>(Source).SetSockAddr(From);
	}
	BytesRead = (int32)Result;
	return true;
}

bool FSocketBSD::Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags)
{
	BytesRead = 0;
	if (Descriptor < 0 || BufferSize < 0)
	{
		return false;
	}
	const int SystemFlags = ((Flags & ESocketReceiveFlags::Peek) ? MSG_PEEK : 0) | ((Flags & ESocketReceiveFlags::WaitAll) ? MSG_WAITALL : 0);
	const ssize_t Result = recv(Descriptor, Data, (size_t)BufferSize, SystemFlags);
	if (Result < 0)
	{
		return false;
	}
	BytesRead = (int32)Result;
	// A stream socket that reads nothing has lost its peer: that is a failure, as the engine reports it.
	return Result > 0 || SocketType != SOCKTYPE_Streaming || BufferSize == 0;
}

int FSocketBSD::WaitFor(ESocketWaitConditions::Type Condition, FTimespan WaitTime) const
{
	if (Descriptor < 0)
	{
		return -1;
	}
	pollfd Poll;
	Poll.fd = Descriptor;
	Poll.events = Condition == ESocketWaitConditions::WaitForRead ? POLLIN : (Condition == ESocketWaitConditions::WaitForWrite ? POLLOUT : (POLLIN | POLLOUT));
	Poll.revents = 0;
	int Result;
	do
	{
		Result = poll(&Poll, 1, ToPollTimeout(WaitTime));
	} while (Result < 0 && errno == EINTR);
	if (Result > 0 && (Poll.revents & (POLLERR | POLLNVAL)) != 0 && (Poll.revents & Poll.events) == 0)
	{
		return -1;
	}
	return Result > 0 ? 1 : Result;
}

bool FSocketBSD::Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime)
{
	return WaitFor(Condition, WaitTime) > 0;
}

ESocketConnectionState FSocketBSD::GetConnectionState()
{
	if (Descriptor < 0)
	{
		return SCS_ConnectionError;
	}
	int Error = 0;
	socklen_t ErrorSize = sizeof(Error);
	if (getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &ErrorSize) != 0 || Error != 0)
	{
		return SCS_ConnectionError;
	}
	sockaddr_in Peer;
	socklen_t PeerSize = sizeof(Peer);
	return getpeername(Descriptor, (sockaddr*)&Peer, &PeerSize) == 0 ? SCS_Connected : SCS_NotConnected;
}

void FSocketBSD::GetAddress(FInternetAddr& OutAddr)
{
	sockaddr_in Local;
	socklen_t LocalSize = sizeof(Local);
	if (Descriptor >= 0 && getsockname(Descriptor, (sockaddr*)&Local, &LocalSize) == 0 && OutAddr.GetProtocolType() == FNetworkProtocolTypes::IPv4)
	{
		static_cast<FInternetAddrBSD&>(OutAddr).SetSockAddr(Local);
	}
}

bool FSocketBSD::GetPeerAddress(FInternetAddr& OutAddr)
{
	sockaddr_in Peer;
	socklen_t PeerSize = sizeof(Peer);
	if (Descriptor < 0 || getpeername(Descriptor, (sockaddr*)&Peer, &PeerSize) != 0 || OutAddr.GetProtocolType() != FNetworkProtocolTypes::IPv4)
	{
		return false;
	}
	static_cast<FInternetAddrBSD&>(OutAddr).SetSockAddr(Peer);
	return true;
}

bool FSocketBSD::SetNonBlocking(bool bIsNonBlocking)
{
	const int Flags = Descriptor >= 0 ? fcntl(Descriptor, F_GETFL, 0) : -1;
	if (Flags < 0)
	{
		return false;
	}
	return fcntl(Descriptor, F_SETFL, bIsNonBlocking ? (Flags | O_NONBLOCK) : (Flags & ~O_NONBLOCK)) == 0;
}

bool FSocketBSD::SetIntOption(int Level, int Option, int Value)
{
	return Descriptor >= 0 && setsockopt(Descriptor, Level, Option, &Value, sizeof(Value)) == 0;
}

bool FSocketBSD::SetBroadcast(bool bAllowBroadcast)
{
	return SetIntOption(SOL_SOCKET, SO_BROADCAST, bAllowBroadcast ? 1 : 0);
}

bool FSocketBSD::SetNoDelay(bool bIsNoDelay)
{
	return SocketType == SOCKTYPE_Streaming && SetIntOption(IPPROTO_TCP, TCP_NODELAY, bIsNoDelay ? 1 : 0);
}

bool FSocketBSD::ChangeMembership(int Option, const FInternetAddr& GroupAddress, const FInternetAddr* InterfaceAddress)
{
	const FInternetAddrBSD* Group = AsBSD(GroupAddress);
	const FInternetAddrBSD* Interface = InterfaceAddress ? AsBSD(*InterfaceAddress) : nullptr;
	if (!Group || Descriptor < 0 || (InterfaceAddress && !Interface))
	{
		return false;
	}
	ip_mreq Request;
	Request.imr_multiaddr = Group->GetSockAddr().sin_addr;
	Request.imr_interface.s_addr = Interface ? Interface->GetSockAddr().sin_addr.s_addr : htonl(INADDR_ANY);
	return setsockopt(Descriptor, IPPROTO_IP, Option, &Request, sizeof(Request)) == 0;
}

bool FSocketBSD::JoinMulticastGroup(const FInternetAddr& GroupAddress)
{
	return ChangeMembership(IP_ADD_MEMBERSHIP, GroupAddress, nullptr);
}

bool FSocketBSD::JoinMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress)
{
	return ChangeMembership(IP_ADD_MEMBERSHIP, GroupAddress, &InterfaceAddress);
}

bool FSocketBSD::LeaveMulticastGroup(const FInternetAddr& GroupAddress)
{
	return ChangeMembership(IP_DROP_MEMBERSHIP, GroupAddress, nullptr);
}

bool FSocketBSD::LeaveMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress)
{
	return ChangeMembership(IP_DROP_MEMBERSHIP, GroupAddress, &InterfaceAddress);
}

bool FSocketBSD::SetMulticastLoopback(bool bLoopback)
{
	const unsigned char Value = bLoopback ? 1 : 0;
	return Descriptor >= 0 && setsockopt(Descriptor, IPPROTO_IP, IP_MULTICAST_LOOP, &Value, sizeof(Value)) == 0;
}

bool FSocketBSD::SetMulticastTtl(uint8 TimeToLive)
{
	const unsigned char Value = TimeToLive;
	return Descriptor >= 0 && setsockopt(Descriptor, IPPROTO_IP, IP_MULTICAST_TTL, &Value, sizeof(Value)) == 0;
}

bool FSocketBSD::SetMulticastInterface(const FInternetAddr& InterfaceAddress)
{
	const FInternetAddrBSD* Interface = AsBSD(InterfaceAddress);
	if (!Interface || Descriptor < 0)
	{
		return false;
	}
	const in_addr Address = Interface->GetSockAddr().sin_addr;
	return setsockopt(Descriptor, IPPROTO_IP, IP_MULTICAST_IF, &Address, sizeof(Address)) == 0;
}

bool FSocketBSD::SetReuseAddr(bool bAllowReuse)
{
	return SetIntOption(SOL_SOCKET, SO_REUSEADDR, bAllowReuse ? 1 : 0);
}

bool FSocketBSD::SetLinger(bool bShouldLinger, int32 Timeout)
{
	linger Linger;
	Linger.l_onoff = bShouldLinger ? 1 : 0;
	Linger.l_linger = Timeout;
	return Descriptor >= 0 && setsockopt(Descriptor, SOL_SOCKET, SO_LINGER, &Linger, sizeof(Linger)) == 0;
}

bool FSocketBSD::SetRecvErr(bool bUseErrorQueue)
{
	return SetIntOption(IPPROTO_IP, IP_RECVERR, bUseErrorQueue ? 1 : 0);
}

bool FSocketBSD::SetSendBufferSize(int32 Size, int32& NewSize)
{
	const bool bSet = SetIntOption(SOL_SOCKET, SO_SNDBUF, Size);
	socklen_t ValueSize = sizeof(NewSize);
	NewSize = 0;
	if (Descriptor >= 0)
	{
		getsockopt(Descriptor, SOL_SOCKET, SO_SNDBUF, &NewSize, &ValueSize);
	}
	return bSet;
}

bool FSocketBSD::SetReceiveBufferSize(int32 Size, int32& NewSize)
{
	const bool bSet = SetIntOption(SOL_SOCKET, SO_RCVBUF, Size);
	socklen_t ValueSize = sizeof(NewSize);
	NewSize = 0;
	if (Descriptor >= 0)
	{
		getsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &NewSize, &ValueSize);
	}
	return bSet;
}

int32 FSocketBSD::GetPortNo()
{
	sockaddr_in Local;
	socklen_t LocalSize = sizeof(Local);
	if (Descriptor < 0 || getsockname(Descriptor, (sockaddr*)&Local, &LocalSize) != 0)
	{
		return 0;
	}
	return ntohs(Local.sin_port);
}
