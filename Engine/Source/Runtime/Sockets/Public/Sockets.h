#pragma once

#include "CoreMinimal.h"
#include "Misc/Timespan.h"
#include "SocketTypes.h"

class FInternetAddr;

/**
 * A socket of the operating system, made by a socket subsystem (ISocketSubsystem::CreateSocket) and given back to it
 * (DestroySocket). Calls return false on failure; the subsystem's GetLastErrorCode says why.
 */
class SOCKETS_API FSocket
{
public:
	FSocket()
		: SocketDescription()
	{
	}
	FSocket(ESocketType InSocketType, const FString& InSocketDescription, const FName& InProtocol)
		: SocketType(InSocketType)
		, SocketDescription(InSocketDescription)
		, SocketProtocol(InProtocol)
	{
	}
	virtual ~FSocket() = default;
	FSocket(const FSocket&) = delete;
	FSocket& operator=(const FSocket&) = delete;

	virtual bool Shutdown(ESocketShutdownMode Mode) = 0;
	virtual bool Close() = 0;
	virtual bool Bind(const FInternetAddr& Addr) = 0;
	virtual bool Connect(const FInternetAddr& Addr) = 0;
	virtual bool Listen(int32 MaxBacklog) = 0;
	/** Waits up to WaitTime for a connection to accept; false on an error. */
	virtual bool WaitForPendingConnection(bool& bHasPendingConnection, const FTimespan& WaitTime) = 0;
	/** True when data waits to be read; PendingDataSize is how much (for a datagram socket, the next datagram's size). */
	virtual bool HasPendingData(uint32& PendingDataSize) = 0;
	/** The next connection, or null; the caller destroys it through the subsystem. */
	virtual FSocket* Accept(const FString& InSocketDescription) = 0;
	virtual FSocket* Accept(FInternetAddr& OutAddr, const FString& InSocketDescription) = 0;

	/** Sends one datagram (or stream bytes) to Destination; BytesSent says how much went. */
	virtual bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) = 0;
	virtual bool Send(const uint8* Data, int32 Count, int32& BytesSent) = 0;
	/** Reads one datagram; a datagram larger than BufferSize is cut to it. A non-blocking socket with nothing to read fails (SE_EWOULDBLOCK). */
	virtual bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) = 0;
	virtual bool Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) = 0;

	/** Waits up to WaitTime until the condition holds; false when it did not (or on an error). */
	virtual bool Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime) = 0;
	virtual ESocketConnectionState GetConnectionState() = 0;
	/** The local address the socket is bound to. */
	virtual void GetAddress(FInternetAddr& OutAddr) = 0;
	virtual bool GetPeerAddress(FInternetAddr& OutAddr) = 0;

	virtual bool SetNonBlocking(bool bIsNonBlocking = true) = 0;
	virtual bool SetBroadcast(bool bAllowBroadcast = true) = 0;
	virtual bool SetNoDelay(bool bIsNoDelay = true) = 0;
	virtual bool JoinMulticastGroup(const FInternetAddr& GroupAddress) = 0;
	virtual bool JoinMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress) = 0;
	virtual bool LeaveMulticastGroup(const FInternetAddr& GroupAddress) = 0;
	virtual bool LeaveMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress) = 0;
	virtual bool SetMulticastLoopback(bool bLoopback) = 0;
	virtual bool SetMulticastTtl(uint8 TimeToLive) = 0;
	virtual bool SetMulticastInterface(const FInternetAddr& InterfaceAddress) = 0;
	virtual bool SetReuseAddr(bool bAllowReuse = true) = 0;
	virtual bool SetLinger(bool bShouldLinger = true, int32 Timeout = 0) = 0;
	virtual bool SetRecvErr(bool bUseErrorQueue = true) = 0;
	/** Asks for a buffer of Size bytes; NewSize is what the system gave. */
	virtual bool SetSendBufferSize(int32 Size, int32& NewSize) = 0;
	virtual bool SetReceiveBufferSize(int32 Size, int32& NewSize) = 0;
	/** The local port, or 0 when not bound. */
	virtual int32 GetPortNo() = 0;

	ESocketType GetSocketType() const { return SocketType; }
	FString GetDescription() const { return SocketDescription; }
	FName GetProtocol() const { return SocketProtocol; }

protected:
	const ESocketType SocketType = SOCKTYPE_Unknown;
	const FString SocketDescription;
	const FName SocketProtocol;
};
