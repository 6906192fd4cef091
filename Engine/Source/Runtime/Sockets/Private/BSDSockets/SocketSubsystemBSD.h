#pragma once

#include "SocketSubsystem.h"

/** The socket subsystem over the operating system's BSD sockets, IPv4: the platform's subsystem on Linux. */
class FSocketSubsystemBSD : public ISocketSubsystem
{
public:
	bool Init(FString& Error) override;
	void Shutdown() override;

	using ISocketSubsystem::CreateSocket;
	FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName) override;
	void DestroySocket(FSocket* Socket) override;

	TSharedPtr<FInternetAddr> GetAddressFromString(const FString& InAddress) override;
	bool GetHostName(FString& HostName) override;
	using ISocketSubsystem::CreateInternetAddr;
	TSharedRef<FInternetAddr> CreateInternetAddr() override;

	bool RequiresChatDataBeSeparate() override { return false; }
	bool RequiresEncryptedPackets() override { return false; }
	bool HasNetworkDevice() override { return true; }
	const TCHAR* GetSocketAPIName() const override { return TEXT("BSD_IPv4"); }
	ESocketErrors GetLastErrorCode() override;
	ESocketErrors TranslateErrorCode(int32 Code) override;

	bool GetLocalAdapterAddresses(TArray<TSharedPtr<FInternetAddr>>& OutAddresses) override;
	bool IsSocketWaitSupported() const override { return true; }
};
