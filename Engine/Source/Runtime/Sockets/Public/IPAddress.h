#pragma once

#include "CoreMinimal.h"
#include "SocketTypes.h"

/**
 * A network address with a port, as the socket subsystem that made it understands it. Made only through
 * ISocketSubsystem::CreateInternetAddr (or GetAddressFromString), never directly.
 */
class SOCKETS_API FInternetAddr
{
public:
	virtual ~FInternetAddr() = default;

	/** Same address and same port. */
	virtual bool CompareEndpoints(const FInternetAddr& InAddr) const;

	/** The address bytes in network order (four for IPv4). */
	virtual TArray<uint8> GetRawIp() const = 0;
	virtual void SetRawIp(const TArray<uint8>& RawAddr) = 0;
	/** The IPv4 address in host byte order (127.0.0.1 is 0x7F000001). */
	virtual void SetIp(uint32 InAddr) = 0;
	/** Reads "a.b.c.d" or "a.b.c.d:port"; bIsValid says whether it could. The address is unchanged when it could not. */
	virtual void SetIp(const TCHAR* InAddr, bool& bIsValid) = 0;
	virtual void GetIp(uint32& OutAddr) const = 0;

	virtual void SetPort(int32 InPort) = 0;
	virtual void GetPort(int32& OutPort) const { OutPort = GetPort(); }
	virtual int32 GetPort() const = 0;
	virtual void SetPlatformPort(int32 InPort) { SetPort(InPort); }
	virtual int32 GetPlatformPort() const { return GetPort(); }

	virtual void SetAnyAddress() = 0;
	virtual void SetBroadcastAddress() = 0;
	virtual void SetLoopbackAddress() = 0;

	/** "a.b.c.d", or "a.b.c.d:port" with bAppendPort. */
	virtual FString ToString(bool bAppendPort) const = 0;

	virtual bool operator==(const FInternetAddr& Other) const { return CompareEndpoints(Other); }
	bool operator!=(const FInternetAddr& Other) const { return !(*this == Other); }

	virtual uint32 GetTypeHash() const = 0;
	/** True when it holds an address one can send to or bind (not the unset 0.0.0.0). */
	virtual bool IsValid() const = 0;
	virtual TSharedRef<FInternetAddr> Clone() const = 0;
	virtual FName GetProtocolType() const { return FNetworkProtocolTypes::IPv4; }
	virtual void DumpAddrData() const {}

protected:
	FInternetAddr() = default;
};
