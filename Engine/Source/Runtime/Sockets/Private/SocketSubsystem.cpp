#include "SocketSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "SocketSubsystemModule.h"
#include "SocketsLog.h"

const FName FNetworkProtocolTypes::IPv4(TEXT("IPv4"));
const FName FNetworkProtocolTypes::IPv6(TEXT("IPv6"));

void FSocketDeleter::operator()(FSocket* Socket) const
{
	if (Socket && Subsystem)
	{
		Subsystem->DestroySocket(Socket);
	}
	else
	{
		delete Socket;
	}
}

ISocketSubsystem* ISocketSubsystem::Get(const FName& SubsystemName)
{
	// Found without loading when the module runs, so any thread may ask; loading it is for the game thread.
	FSocketSubsystemModule* Module = FModuleManager::GetModulePtr<FSocketSubsystemModule>(TEXT("Sockets"));
	if (Module == nullptr)
	{
		Module = FModuleManager::LoadModulePtr<FSocketSubsystemModule>(TEXT("Sockets"));
	}
	return Module ? Module->GetSocketSubsystem(SubsystemName) : nullptr;
}

void ISocketSubsystem::ShutdownAllSystems()
{
	if (FSocketSubsystemModule* Module = FModuleManager::GetModulePtr<FSocketSubsystemModule>(TEXT("Sockets")))
	{
		Module->ShutdownModule();
	}
}

FSocket* ISocketSubsystem::CreateSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP)
{
	return CreateSocket(bForceUDP ? FName(NAME_DGram) : SocketType, SocketDescription, FNetworkProtocolTypes::IPv4);
}

FUniqueSocket ISocketSubsystem::CreateUniqueSocket(const FName& SocketType, const FString& SocketDescription, bool bForceUDP)
{
	return FUniqueSocket(CreateSocket(SocketType, SocketDescription, bForceUDP), FSocketDeleter(this));
}

FUniqueSocket ISocketSubsystem::CreateUniqueSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName)
{
	return FUniqueSocket(CreateSocket(SocketType, SocketDescription, ProtocolName), FSocketDeleter(this));
}

TSharedRef<FInternetAddr> ISocketSubsystem::CreateInternetAddr(const FName ProtocolType)
{
	return CreateInternetAddr();
}

TSharedRef<FInternetAddr> ISocketSubsystem::CreateInternetAddr(uint32 Address, uint32 Port)
{
	TSharedRef<FInternetAddr> Result = CreateInternetAddr();
	Result->SetIp(Address);
	Result->SetPort((int32)Port);
	return Result;
}

const TCHAR* ISocketSubsystem::GetSocketError(ESocketErrors Code)
{
	if (Code == SE_GET_LAST_ERROR_CODE)
	{
		Code = GetLastErrorCode();
	}
	static const TCHAR* const Names[] = {TEXT("SE_NO_ERROR"), TEXT("SE_EINTR"), TEXT("SE_EBADF"), TEXT("SE_EACCES"), TEXT("SE_EFAULT"), TEXT("SE_EINVAL"),
		TEXT("SE_EMFILE"), TEXT("SE_EWOULDBLOCK"), TEXT("SE_EINPROGRESS"), TEXT("SE_EALREADY"), TEXT("SE_ENOTSOCK"), TEXT("SE_EDESTADDRREQ"),
		TEXT("SE_EMSGSIZE"), TEXT("SE_EPROTOTYPE"), TEXT("SE_ENOPROTOOPT"), TEXT("SE_EPROTONOSUPPORT"), TEXT("SE_ESOCKTNOSUPPORT"),
		TEXT("SE_EOPNOTSUPP"), TEXT("SE_EPFNOSUPPORT"), TEXT("SE_EAFNOSUPPORT"), TEXT("SE_EADDRINUSE"), TEXT("SE_EADDRNOTAVAIL"), TEXT("SE_ENETDOWN"),
		TEXT("SE_ENETUNREACH"), TEXT("SE_ENETRESET"), TEXT("SE_ECONNABORTED"), TEXT("SE_ECONNRESET"), TEXT("SE_ENOBUFS"), TEXT("SE_EISCONN"),
		TEXT("SE_ENOTCONN"), TEXT("SE_ESHUTDOWN"), TEXT("SE_ETOOMANYREFS"), TEXT("SE_ETIMEDOUT"), TEXT("SE_ECONNREFUSED"), TEXT("SE_ELOOP"),
		TEXT("SE_ENAMETOOLONG"), TEXT("SE_EHOSTDOWN"), TEXT("SE_EHOSTUNREACH"), TEXT("SE_ENOTEMPTY"), TEXT("SE_EPROCLIM"), TEXT("SE_EUSERS"),
		TEXT("SE_EDQUOT"), TEXT("SE_ESTALE"), TEXT("SE_EREMOTE"), TEXT("SE_EDISCON"), TEXT("SE_SYSNOTREADY"), TEXT("SE_VERNOTSUPPORTED"),
		TEXT("SE_NOTINITIALISED"), TEXT("SE_HOST_NOT_FOUND"), TEXT("SE_TRY_AGAIN"), TEXT("SE_NO_RECOVERY"), TEXT("SE_NO_DATA"),
		TEXT("SE_UDP_ERR_PORT_UNREACH"), TEXT("SE_ADDRFAMILY"), TEXT("SE_SYSTEM"), TEXT("SE_NODEV")};
	static_assert(UE_ARRAY_COUNT(Names) == SE_GET_LAST_ERROR_CODE, "a name for every socket error");
	return Code >= 0 && Code < SE_GET_LAST_ERROR_CODE ? Names[Code] : TEXT("SE_UNKNOWN");
}

bool ISocketSubsystem::GetMultihomeAddress(TSharedRef<FInternetAddr>& Addr)
{
	FString Home;
	if (!FParse::Value(FCommandLine::Get(), TEXT("MULTIHOME="), Home) || Home.IsEmpty())
	{
		return false;
	}
	TSharedRef<FInternetAddr> Parsed = CreateInternetAddr();
	bool bIsValid = false;
	Parsed->SetIp(*Home, bIsValid);
	if (!bIsValid)
	{
		UE_LOG(LogSockets, Warning, TEXT("The multihome address '%s' is no IPv4 address; it is ignored."), *Home);
		return false;
	}
	Addr = Parsed;
	return true;
}

TSharedRef<FInternetAddr> ISocketSubsystem::GetLocalHostAddr(FOutputDevice& Out, bool& bCanBindAll)
{
	TSharedRef<FInternetAddr> HostAddr = CreateInternetAddr();
	bCanBindAll = false;
	if (GetMultihomeAddress(HostAddr))
	{
		return HostAddr;
	}
	bCanBindAll = true;
	TArray<TSharedPtr<FInternetAddr>> Adapters;
	if (GetLocalAdapterAddresses(Adapters))
	{
		for (const TSharedPtr<FInternetAddr>& Adapter : Adapters)
		{
			uint32 Ip = 0;
			Adapter->GetIp(Ip);
			if ((Ip >> 24) != 127)
			{
				return Adapter->Clone();
			}
		}
	}
	// A machine with nothing but its loopback adapter is still reachable from itself.
	Out.Logf(TEXT("No network adapter other than the loopback one; the local host address is 127.0.0.1."));
	HostAddr->SetLoopbackAddress();
	return HostAddr;
}

TArray<TSharedRef<FInternetAddr>> ISocketSubsystem::GetLocalBindAddresses()
{
	TArray<TSharedRef<FInternetAddr>> Addresses;
	TSharedRef<FInternetAddr> Address = CreateInternetAddr();
	if (!GetMultihomeAddress(Address))
	{
		Address->SetAnyAddress();
	}
	Addresses.Add(Address);
	return Addresses;
}

TSharedRef<FInternetAddr> ISocketSubsystem::GetLocalBindAddr(FOutputDevice& Out)
{
	return GetLocalBindAddresses()[0];
}
