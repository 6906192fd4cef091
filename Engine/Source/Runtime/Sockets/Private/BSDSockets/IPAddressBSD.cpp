#include "BSDSockets/IPAddressBSD.h"
#include <arpa/inet.h>
#include <cstring>

namespace
{
	/** One to five decimal digits of a number up to 65535. */
	bool IsPortText(const FString& Text)
	{
		if (Text.IsEmpty() || Text.Len() > 5)
		{
			return false;
		}
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (Text[Index] < TEXT('0') || Text[Index] > TEXT('9'))
			{
				return false;
			}
		}
		return FCString::Atoi(*Text) <= 65535;
	}
}

FInternetAddrBSD::FInternetAddrBSD()
{
	std::memset(&Addr, 0, sizeof(Addr));
	Addr.sin_family = AF_INET;
}

TArray<uint8> FInternetAddrBSD::GetRawIp() const
{
	const uint8* Bytes = (const uint8*)&Addr.sin_addr.s_addr;
	return TArray<uint8>({Bytes[0], Bytes[1], Bytes[2], Bytes[3]});
}

void FInternetAddrBSD::SetRawIp(const TArray<uint8>& RawAddr)
{
	if (RawAddr.Num() == 4)
	{
		std::memcpy(&Addr.sin_addr.s_addr, RawAddr.GetData(), 4);
	}
}

void FInternetAddrBSD::SetIp(uint32 InAddr)
{
	Addr.sin_addr.s_addr = htonl(InAddr);
}

void FInternetAddrBSD::SetIp(const TCHAR* InAddr, bool& bIsValid)
{
	bIsValid = false;
	if (InAddr == nullptr)
	{
		return;
	}
	FString AddressPart(InAddr);
	FString PortPart;
	int32 Colon = INDEX_NONE;
	if (AddressPart.FindChar(TEXT(':'), Colon))
	{
		PortPart = AddressPart.Mid(Colon + 1);
		AddressPart = AddressPart.Left(Colon);
		if (!IsPortText(PortPart))
		{
			return;
		}
	}
	// inet_pton takes exactly the dotted-decimal form: no host names, no shortened forms such as "127.1".
	in_addr Parsed;
	if (inet_pton(AF_INET, TCHAR_TO_UTF8(*AddressPart), &Parsed) != 1)
	{
		return;
	}
	Addr.sin_addr = Parsed;
	if (!PortPart.IsEmpty())
	{
		SetPort(FCString::Atoi(*PortPart));
	}
	bIsValid = true;
}

void FInternetAddrBSD::GetIp(uint32& OutAddr) const
{
	OutAddr = ntohl(Addr.sin_addr.s_addr);
}

void FInternetAddrBSD::SetPort(int32 InPort)
{
	Addr.sin_port = htons((uint16)InPort);
}

int32 FInternetAddrBSD::GetPort() const
{
	return ntohs(Addr.sin_port);
}

void FInternetAddrBSD::SetAnyAddress()
{
	Addr.sin_addr.s_addr = htonl(INADDR_ANY);
}

void FInternetAddrBSD::SetBroadcastAddress()
{
	Addr.sin_addr.s_addr = htonl(INADDR_BROADCAST);
}

void FInternetAddrBSD::SetLoopbackAddress()
{
	Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

FString FInternetAddrBSD::ToString(bool bAppendPort) const
{
	const uint32 Host = ntohl(Addr.sin_addr.s_addr);
	FString Text = FString::Printf(TEXT("%u.%u.%u.%u"), (Host >> 24) & 0xFF, (Host >> 16) & 0xFF, (Host >> 8) & 0xFF, Host & 0xFF);
	if (bAppendPort)
	{
		Text += FString::Printf(TEXT(":%d"), GetPort());
	}
	return Text;
}

bool FInternetAddrBSD::CompareEndpoints(const FInternetAddr& InAddr) const
{
	uint32 OtherIp = 0;
	InAddr.GetIp(OtherIp);
	return OtherIp == ntohl(Addr.sin_addr.s_addr) && InAddr.GetPort() == GetPort();
}

uint32 FInternetAddrBSD::GetTypeHash() const
{
	return HashCombine(ntohl(Addr.sin_addr.s_addr), (uint32)GetPort());
}

bool FInternetAddrBSD::IsValid() const
{
	return Addr.sin_addr.s_addr != 0;
}

TSharedRef<FInternetAddr> FInternetAddrBSD::Clone() const
{
	TSharedRef<FInternetAddrBSD> Copy = MakeShared<FInternetAddrBSD>();
	Copy->Addr = Addr;
	return Copy;
}
