#pragma once

#include "CoreMinimal.h"
#include "IPAddress.h"
#include "SocketTypes.h"
#include "Sockets.h"
#include "Templates/UniquePtr.h"

class FOutputDevice;
class ISocketSubsystem;

/** The name of this platform's socket subsystem, the one ISocketSubsystem::Get gives without a name. */
#ifndef PLATFORM_SOCKETSUBSYSTEM
#define PLATFORM_SOCKETSUBSYSTEM FName(TEXT("UNIX"))
#endif

/** Gives a socket back to the subsystem that made it. */
class SOCKETS_API FSocketDeleter
{
public:
	FSocketDeleter() = default;
	explicit FSocketDeleter(ISocketSubsystem* InSubsystem)
		: Subsystem(InSubsystem)
	{
	}
	void operator()(FSocket* Socket) const;

private:
	ISocketSubsystem* Subsystem = nullptr;
};

/** A socket destroyed through its subsystem when the pointer goes. */
using FUniqueSocket = TUniquePtr<FSocket, FSocketDeleter>;

/**
 * Makes sockets and addresses for one platform's network stack. Subsystems are kept by the Sockets module; Get gives
 * the platform's (PLATFORM_SOCKETSUBSYSTEM) without a name, and null for a name no subsystem has.
 */
class SOCKETS_API ISocketSubsystem
{
public:
	static ISocketSubsystem* Get(const FName& SubsystemName = NAME_None);
	/** Shuts every subsystem down; the Sockets module does it when it shuts down. */
	static void ShutdownAllSystems();

	virtual ~ISocketSubsystem() = default;

	virtual bool Init(FString& Error) = 0;
	virtual void Shutdown() = 0;

	/**
	 * A socket of the type NAME_DGram (UDP) or NAME_Stream (TCP), or null (with the reason in the log). bForceUDP makes a
	 * datagram socket whatever the type says.
	 */
	virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP = false);
	virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName) = 0;
	FUniqueSocket CreateUniqueSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP = false);
	FUniqueSocket CreateUniqueSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName);
	/** Closes the socket and deletes it. */
	virtual void DestroySocket(FSocket* Socket) = 0;

	/** An address read from "a.b.c.d" (or "a.b.c.d:port"); null when the text is no address. Host names are not looked up. */
	virtual TSharedPtr<FInternetAddr> GetAddressFromString(const FString& InAddress) = 0;
	virtual bool GetHostName(FString& HostName) = 0;
	/** An empty address (0.0.0.0, port 0). */
	virtual TSharedRef<FInternetAddr> CreateInternetAddr() = 0;
	virtual TSharedRef<FInternetAddr> CreateInternetAddr(const FName ProtocolType);
	/** An address from a host-order IPv4 address and a port. */
	virtual TSharedRef<FInternetAddr> CreateInternetAddr(uint32 Address, uint32 Port = 0);

	virtual bool RequiresChatDataBeSeparate() = 0;
	virtual bool RequiresEncryptedPackets() = 0;
	virtual bool HasNetworkDevice() = 0;
	virtual const TCHAR* GetSocketAPIName() const = 0;
	/** The error of the calling thread's last socket call. */
	virtual ESocketErrors GetLastErrorCode() = 0;
	virtual ESocketErrors TranslateErrorCode(int32 Code) = 0;
	/** A short text of the error, such as "SE_EADDRINUSE". */
	const TCHAR* GetSocketError(ESocketErrors Code = SE_GET_LAST_ERROR_CODE);

	/** The IPv4 addresses of the machine's network adapters that are up; false when there are none. */
	virtual bool GetLocalAdapterAddresses(TArray<TSharedPtr<FInternetAddr>>& OutAddresses) = 0;
	/** Where servers bind: the -multihome address when given, otherwise every interface (0.0.0.0). */
	virtual TArray<TSharedRef<FInternetAddr>> GetLocalBindAddresses();
	virtual TSharedRef<FInternetAddr> GetLocalBindAddr(FOutputDevice& Out);
	/**
	 * The address this machine is known by: the -multihome address when given (bCanBindAll false), otherwise the first
	 * adapter address that is not a loopback one, or the loopback address when there is no other (bCanBindAll true).
	 */
	virtual TSharedRef<FInternetAddr> GetLocalHostAddr(FOutputDevice& Out, bool& bCanBindAll);
	/** The address given with -multihome=<address> on the command line; false when none (or one that does not parse) was. */
	virtual bool GetMultihomeAddress(TSharedRef<FInternetAddr>& Addr);

	virtual bool IsSocketWaitSupported() const = 0;
	virtual bool IsSocketRecvMultiSupported() const { return false; }
};

