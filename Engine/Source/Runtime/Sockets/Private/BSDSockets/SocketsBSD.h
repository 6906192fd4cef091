#pragma once

#include "Sockets.h"

class ISocketSubsystem;

/** A socket over the BSD socket calls of the operating system. */
class FSocketBSD : public FSocket
{
public:
	FSocketBSD(int InDescriptor, ESocketType InSocketType, const FString& InSocketDescription, const FName& InProtocol, ISocketSubsystem* InSubsystem);
	~FSocketBSD() override;

	bool Shutdown(ESocketShutdownMode Mode) override;
	bool Close() override;
	bool Bind(const FInternetAddr& Addr) override;
	bool Connect(const FInternetAddr& Addr) override;
	bool Listen(int32 MaxBacklog) override;
	bool WaitForPendingConnection(bool& bHasPendingConnection, const FTimespan& WaitTime) override;
	bool HasPendingData(uint32& PendingDataSize) override;
	FSocket* Accept(const FString& InSocketDescription) override;
	FSocket* Accept(FInternetAddr& OutAddr, const FString& InSocketDescription) override;
	bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) override;
	bool Send(const uint8* Data, int32 Count, int32& BytesSent) override;
	bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) override;
	bool Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) override;
	bool Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime) override;
	ESocketConnectionState GetConnectionState() override;
	void GetAddress(FInternetAddr& OutAddr) override;
	bool GetPeerAddress(FInternetAddr& OutAddr) override;
	bool SetNonBlocking(bool bIsNonBlocking = true) override;
	bool SetBroadcast(bool bAllowBroadcast = true) override;
	bool SetNoDelay(bool bIsNoDelay = true) override;
	bool JoinMulticastGroup(const FInternetAddr& GroupAddress) override;
	bool JoinMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress) override;
	bool LeaveMulticastGroup(const FInternetAddr& GroupAddress) override;
	bool LeaveMulticastGroup(const FInternetAddr& GroupAddress, const FInternetAddr& InterfaceAddress) override;
	bool SetMulticastLoopback(bool bLoopback) override;
	bool SetMulticastTtl(uint8 TimeToLive) override;
	bool SetMulticastInterface(const FInternetAddr& InterfaceAddress) override;
	bool SetReuseAddr(bool bAllowReuse = true) override;
	bool SetLinger(bool bShouldLinger = true, int32 Timeout = 0) override;
	bool SetRecvErr(bool bUseErrorQueue = true) override;
	bool SetSendBufferSize(int32 Size, int32& NewSize) override;
	bool SetReceiveBufferSize(int32 Size, int32& NewSize) override;
	int32 GetPortNo() override;

private:
	/** Waits for the condition with poll(); 1 when it holds, 0 on time-out, -1 on an error. */
	int WaitFor(ESocketWaitConditions::Type Condition, FTimespan WaitTime) const;
	bool SetIntOption(int Level, int Option, int Value);
	bool ChangeMembership(int Option, const FInternetAddr& GroupAddress, const FInternetAddr* InterfaceAddress);

	int Descriptor;
	ISocketSubsystem* Subsystem;
};
