#include "CoreMinimal.h"
#include "IPAddress.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "SocketSubsystem.h"
#include "Sockets.h"
#include <gtest/gtest.h>
#include <cstring>

// The platform's socket subsystem over real sockets on loopback: addresses, UDP and TCP, the local addresses the
// engine reports, and -multihome.

namespace
{
	ISocketSubsystem& Subsystem()
	{
		ISocketSubsystem* Found = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		check(Found != nullptr);
		return *Found;
	}

	TSharedRef<FInternetAddr> Loopback(int32 Port = 0)
	{
		TSharedRef<FInternetAddr> Address = Subsystem().CreateInternetAddr();
		Address->SetLoopbackAddress();
		Address->SetPort(Port);
		return Address;
	}

	/** A socket bound to 127.0.0.1 on a free port. */
	FUniqueSocket BoundSocket(const FName& Type)
	{
		FUniqueSocket Socket = Subsystem().CreateUniqueSocket(Type, TEXT("Test socket"), FNetworkProtocolTypes::IPv4);
		EXPECT_TRUE(Socket.IsValid());
		EXPECT_TRUE(Socket && Socket->Bind(*Loopback()));
		return Socket;
	}

	struct FAddressCase
	{
		const TCHAR* Text;
		bool bValid;
		const TCHAR* Expected;
	};
}

TEST(SocketSubsystem, PlatformSubsystemIsTheDefaultAndUnknownNamesHaveNone)
{
	EXPECT_EQ(ISocketSubsystem::Get(), ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM));
	EXPECT_EQ(ISocketSubsystem::Get(FName(TEXT("WINDOWS"))), nullptr);
	EXPECT_EQ(Subsystem().CreateSocket(FName(TEXT("Carrier pigeon")), TEXT("Unknown type")), nullptr);
}

TEST(SocketSubsystem, AddressesReadOnlyDottedDecimalWithAnOptionalPort)
{
	const FAddressCase Cases[] = {
		{TEXT("127.0.0.1"), true, TEXT("127.0.0.1:0")},
		{TEXT("10.1.2.3:30010"), true, TEXT("10.1.2.3:30010")},
		{TEXT("255.255.255.255:65535"), true, TEXT("255.255.255.255:65535")},
		{TEXT("127.1"), false, nullptr},
		{TEXT("1.2.3"), false, nullptr},
		{TEXT("256.0.0.1"), false, nullptr},
		{TEXT("localhost"), false, nullptr},
		{TEXT("1.2.3.4:65536"), false, nullptr},
		{TEXT("1.2.3.4:-1"), false, nullptr},
		{TEXT("1.2.3.4:"), false, nullptr},
		{TEXT("1.2.3.4:80x"), false, nullptr},
		{TEXT(""), false, nullptr},
	};
	for (const FAddressCase& Case : Cases)
	{
		TSharedPtr<FInternetAddr> Parsed = Subsystem().GetAddressFromString(Case.Text);
		EXPECT_EQ(Parsed.IsValid(), Case.bValid) << TCHAR_TO_UTF8(Case.Text);
		if (Parsed.IsValid() && Case.Expected)
		{
			EXPECT_EQ(Parsed->ToString(true), Case.Expected);
		}
	}

	TSharedRef<FInternetAddr> Address = Subsystem().CreateInternetAddr(0x7F000002u, 4464);
	EXPECT_EQ(Address->ToString(false), TEXT("127.0.0.2"));
	EXPECT_EQ(Address->GetRawIp(), TArray<uint8>({127, 0, 0, 2}));
	EXPECT_TRUE(Address->IsValid());
	EXPECT_FALSE(Subsystem().CreateInternetAddr()->IsValid()) << "0.0.0.0 is no address to send to";
	EXPECT_TRUE(*Address == *Address->Clone());
	EXPECT_FALSE(*Address == *Loopback(4464));
}

TEST(SocketSubsystem, UdpDatagramsGoBetweenLoopbackSocketsWithTheirSender)
{
	FUniqueSocket Receiver = BoundSocket(NAME_DGram);
	FUniqueSocket Sender = BoundSocket(NAME_DGram);
	ASSERT_TRUE(Receiver && Sender);
	ASSERT_GT(Receiver->GetPortNo(), 0);
	EXPECT_EQ(Receiver->GetSocketType(), SOCKTYPE_Datagram);

	const uint8 Payload[] = {0x7B, 0x00, 0xE9, 0xFF, 0x7D};
	int32 BytesSent = 0;
	ASSERT_TRUE(Sender->SendTo(Payload, sizeof(Payload), BytesSent, *Loopback(Receiver->GetPortNo())));
	EXPECT_EQ(BytesSent, (int32)sizeof(Payload));

	ASSERT_TRUE(Receiver->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromSeconds(5)));
	uint32 PendingSize = 0;
	ASSERT_TRUE(Receiver->HasPendingData(PendingSize));
	EXPECT_EQ(PendingSize, sizeof(Payload));
	uint8 Buffer[64] = {};
	int32 BytesRead = 0;
	TSharedRef<FInternetAddr> Source = Subsystem().CreateInternetAddr();
	ASSERT_TRUE(Receiver->RecvFrom(Buffer, sizeof(Buffer), BytesRead, *Source));
	ASSERT_EQ(BytesRead, (int32)sizeof(Payload));
	EXPECT_EQ(std::memcmp(Buffer, Payload, sizeof(Payload)), 0);
	EXPECT_EQ(Source->ToString(true), Loopback(Sender->GetPortNo())->ToString(true));

	// Nothing more to read: a non-blocking socket says so at once instead of waiting.
	ASSERT_TRUE(Receiver->SetNonBlocking(true));
	EXPECT_FALSE(Receiver->RecvFrom(Buffer, sizeof(Buffer), BytesRead, *Source));
	EXPECT_EQ(Subsystem().GetLastErrorCode(), SE_EWOULDBLOCK);
	EXPECT_FALSE(Receiver->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(20)));
}

TEST(SocketSubsystem, TcpConnectsSendsAndSeesItsPeerLeave)
{
	FUniqueSocket Listener = BoundSocket(NAME_Stream);
	ASSERT_TRUE(Listener);
	ASSERT_TRUE(Listener->Listen(4));
	FUniqueSocket Client = Subsystem().CreateUniqueSocket(NAME_Stream, TEXT("Client"));
	ASSERT_TRUE(Client->Connect(*Loopback(Listener->GetPortNo())));

	bool bPending = false;
	ASSERT_TRUE(Listener->WaitForPendingConnection(bPending, FTimespan::FromSeconds(5)));
	ASSERT_TRUE(bPending);
	TSharedRef<FInternetAddr> Peer = Subsystem().CreateInternetAddr();
	FUniqueSocket Accepted(Listener->Accept(*Peer, TEXT("Accepted")), FSocketDeleter(&Subsystem()));
	ASSERT_TRUE(Accepted.IsValid());
	EXPECT_EQ(Peer->GetPort(), Client->GetPortNo());
	EXPECT_EQ(Client->GetConnectionState(), SCS_Connected);
	EXPECT_TRUE(Client->SetNoDelay(true));

	const uint8 Message[] = {'p', 'i', 'n', 'g'};
	int32 BytesSent = 0;
	ASSERT_TRUE(Client->Send(Message, sizeof(Message), BytesSent));
	uint8 Buffer[16] = {};
	int32 BytesRead = 0;
	ASSERT_TRUE(Accepted->Recv(Buffer, sizeof(Message), BytesRead, ESocketReceiveFlags::WaitAll));
	EXPECT_EQ(BytesRead, (int32)sizeof(Message));

	Client.Reset();
	EXPECT_FALSE(Accepted->Recv(Buffer, sizeof(Buffer), BytesRead)) << "a stream that reads nothing has lost its peer";
}

TEST(SocketSubsystem, APortInUseCannotBeBoundAndIsFreeOnceItsSocketIsDestroyed)
{
	FUniqueSocket First = BoundSocket(NAME_DGram);
	ASSERT_TRUE(First);
	const int32 Port = First->GetPortNo();
	FUniqueSocket Second = Subsystem().CreateUniqueSocket(NAME_DGram, TEXT("Second"));
	EXPECT_FALSE(Second->Bind(*Loopback(Port)));
	EXPECT_EQ(Subsystem().GetLastErrorCode(), SE_EADDRINUSE);
	EXPECT_STREQ(TCHAR_TO_UTF8(Subsystem().GetSocketError(SE_EADDRINUSE)), "SE_EADDRINUSE");

	First.Reset();
	EXPECT_TRUE(Second->Bind(*Loopback(Port))) << "the unique socket was destroyed, and its port let go, through the subsystem";
}

TEST(SocketSubsystem, LocalAddressesComeFromTheAdaptersUnlessMultihomeNamesOne)
{
	TArray<TSharedPtr<FInternetAddr>> Adapters;
	ASSERT_TRUE(Subsystem().GetLocalAdapterAddresses(Adapters));
	EXPECT_TRUE(Adapters.ContainsByPredicate([](const TSharedPtr<FInternetAddr>& Adapter) { return Adapter->ToString(false) == TEXT("127.0.0.1"); }));

	FCommandLine::Set(TEXT("Stage.uproject -game"));
	bool bCanBindAll = false;
	TSharedRef<FInternetAddr> Host = Subsystem().GetLocalHostAddr(*GLog, bCanBindAll);
	EXPECT_TRUE(Host->IsValid());
	EXPECT_TRUE(bCanBindAll);
	TSharedRef<FInternetAddr> Multihome = Subsystem().CreateInternetAddr();
	EXPECT_FALSE(Subsystem().GetMultihomeAddress(Multihome));
	EXPECT_EQ(Subsystem().GetLocalBindAddr(*GLog)->ToString(false), TEXT("0.0.0.0"));

	FCommandLine::Set(TEXT("Stage.uproject -game -multihome=127.0.0.7"));
	Host = Subsystem().GetLocalHostAddr(*GLog, bCanBindAll);
	EXPECT_EQ(Host->ToString(false), TEXT("127.0.0.7"));
	EXPECT_FALSE(bCanBindAll);
	EXPECT_EQ(Subsystem().GetLocalBindAddr(*GLog)->ToString(false), TEXT("127.0.0.7"));

	// A name is not an address: it is refused with a warning, and the adapters answer instead.
	FLogCapture Log;
	FCommandLine::Set(TEXT("Stage.uproject -MULTIHOME=stage-a.local"));
	EXPECT_FALSE(Subsystem().GetMultihomeAddress(Multihome));
	EXPECT_TRUE(Log.Contains(TEXT("stage-a.local"), FName(TEXT("LogSockets")), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	Host = Subsystem().GetLocalHostAddr(*GLog, bCanBindAll);
	EXPECT_TRUE(Host->IsValid());
	EXPECT_TRUE(bCanBindAll);
}
