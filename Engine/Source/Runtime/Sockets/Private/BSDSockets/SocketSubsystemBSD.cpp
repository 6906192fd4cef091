#include "BSDSockets/SocketSubsystemBSD.h"
#include "BSDSockets/IPAddressBSD.h"
#include "BSDSockets/SocketsBSD.h"
#include "SocketsLog.h"
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool FSocketSubsystemBSD::Init(FString& Error)
{
	return true;
}

void FSocketSubsystemBSD::Shutdown()
{
}

FSocket* FSocketSubsystemBSD::CreateSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName)
{
	if (ProtocolName != FNetworkProtocolTypes::IPv4 && !ProtocolName.IsNone())
	{
		UE_LOG(LogSockets, Warning, TEXT("Socket '%s' asked for protocol %s; only IPv4 is offered here."), *SocketDescription, *ProtocolName.ToString());
		return nullptr;
	}
	const bool bDatagram = SocketType == NAME_DGram;
	if (!bDatagram && SocketType != NAME_Stream)
	{
		UE_LOG(LogSockets, Warning, TEXT("Socket '%s' asked for the unknown socket type %s."), *SocketDescription, *SocketType.ToString());
		return nullptr;
	}
	// Close-on-exec: a child process started by the engine must not keep the engine's ports open.
	const int Descriptor = socket(AF_INET, (bDatagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, bDatagram ? IPPROTO_UDP : IPPROTO_TCP);
	if (Descriptor < 0)
	{
		UE_LOG(LogSockets, Warning, TEXT("Socket '%s' could not be created: %s."), *SocketDescription, GetSocketError(GetLastErrorCode()));
		return nullptr;
	}
	return new FSocketBSD(Descriptor, bDatagram ? SOCKTYPE_Datagram : SOCKTYPE_Streaming, SocketDescription, FNetworkProtocolTypes::IPv4, this);
}

void FSocketSubsystemBSD::DestroySocket(FSocket* Socket)
{
	delete Socket;
}

TSharedPtr<FInternetAddr> FSocketSubsystemBSD::GetAddressFromString(const FString& InAddress)
{
	TSharedRef<FInternetAddr> Address = CreateInternetAddr();
	bool bIsValid = false;
	Address->SetIp(*InAddress, bIsValid);
	return bIsValid ? TSharedPtr<FInternetAddr>(Address) : TSharedPtr<FInternetAddr>();
}

bool FSocketSubsystemBSD::GetHostName(FString& HostName)
{
	char Buffer[256] = {};
	if (gethostname(Buffer, sizeof(Buffer) - 1) != 0)
	{
		return false;
	}
	HostName = UTF8_TO_TCHAR(Buffer);
	return true;
}

TSharedRef<FInternetAddr> FSocketSubsystemBSD::CreateInternetAddr()
{
	return MakeShared<FInternetAddrBSD>();
}

ESocketErrors FSocketSubsystemBSD::GetLastErrorCode()
{
	return TranslateErrorCode(errno);
}

ESocketErrors FSocketSubsystemBSD::TranslateErrorCode(int32 Code)
{
	switch (Code)
	{
		case 0: return SE_NO_ERROR;
		case EINTR: return SE_EINTR;
		case EBADF: return SE_EBADF;
		case EACCES: return SE_EACCES;
		case EFAULT: return SE_EFAULT;
		case EINVAL: return SE_EINVAL;
		case EMFILE: return SE_EMFILE;
		case EWOULDBLOCK: return SE_EWOULDBLOCK;
		case EINPROGRESS: return SE_EINPROGRESS;
		case EALREADY: return SE_EALREADY;
		case ENOTSOCK: return SE_ENOTSOCK;
		case EDESTADDRREQ: return SE_EDESTADDRREQ;
		case EMSGSIZE: return SE_EMSGSIZE;
		case EPROTOTYPE: return SE_EPROTOTYPE;
		case ENOPROTOOPT: return SE_ENOPROTOOPT;
		case EPROTONOSUPPORT: return SE_EPROTONOSUPPORT;
		case ESOCKTNOSUPPORT: return SE_ESOCKTNOSUPPORT;
		case EOPNOTSUPP: return SE_EOPNOTSUPP;
		case EPFNOSUPPORT: return SE_EPFNOSUPPORT;
		case EAFNOSUPPORT: return SE_EAFNOSUPPORT;
		case EADDRINUSE: return SE_EADDRINUSE;
		case EADDRNOTAVAIL: return SE_EADDRNOTAVAIL;
		case ENETDOWN: return SE_ENETDOWN;
		case ENETUNREACH: return SE_ENETUNREACH;
		case ENETRESET: return SE_ENETRESET;
		case ECONNABORTED: return SE_ECONNABORTED;
		case ECONNRESET: return SE_ECONNRESET;
		case ENOBUFS: return SE_ENOBUFS;
		case EISCONN: return SE_EISCONN;
		case ENOTCONN: return SE_ENOTCONN;
		case ESHUTDOWN: return SE_ESHUTDOWN;
		case ETOOMANYREFS: return SE_ETOOMANYREFS;
		case ETIMEDOUT: return SE_ETIMEDOUT;
		case ECONNREFUSED: return SE_ECONNREFUSED;
		case ELOOP: return SE_ELOOP;
		case ENAMETOOLONG: return SE_ENAMETOOLONG;
		case EHOSTDOWN: return SE_EHOSTDOWN;
		case EHOSTUNREACH: return SE_EHOSTUNREACH;
		case ENOTEMPTY: return SE_ENOTEMPTY;
		case EUSERS: return SE_EUSERS;
		case EDQUOT: return SE_EDQUOT;
		case ESTALE: return SE_ESTALE;
		case EREMOTE: return SE_EREMOTE;
		case ENODEV: return SE_NODEV;
		default: return SE_SYSTEM;
	}
}

bool FSocketSubsystemBSD::GetLocalAdapterAddresses(TArray<TSharedPtr<FInternetAddr>>& OutAddresses)
{
	ifaddrs* Interfaces = nullptr;
	if (getifaddrs(&Interfaces) != 0)
	{
		UE_LOG(LogSockets, Warning, TEXT("The network adapters could not be listed: %s."), GetSocketError(GetLastErrorCode()));
		return false;
	}
	for (const ifaddrs* Interface = Interfaces; Interface; Interface = Interface->ifa_next)
	{
		if (Interface->ifa_addr == nullptr || Interface->ifa_addr->sa_family != AF_INET || (Interface->ifa_flags & IFF_UP) == 0)
		{
			continue;
		}
		TSharedRef<FInternetAddrBSD> Address = MakeShared<FInternetAddrBSD>();
		sockaddr_in SockAddr = *(const sockaddr_in*)Interface->ifa_addr;
		SockAddr.sin_port = 0;
		Address->SetSockAddr(SockAddr);
		OutAddresses.Add(Address);
	}
	freeifaddrs(Interfaces);
	return OutAddresses.Num() > 0;
}
