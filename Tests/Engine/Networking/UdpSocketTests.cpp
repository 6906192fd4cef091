#include "CoreMinimal.h"
#include "Common/UdpSocketBuilder.h"
#include "Common/UdpSocketReceiver.h"
#include "Common/UdpSocketSender.h"
#include "HAL/PlatformTime.h"
#include "IPAddress.h"
#include "SocketSubsystem.h"
#include "Sockets.h"
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// The UDP helpers of the Networking module on real loopback sockets: the builder, the sender with its own thread and
// queue, and the receiver.

namespace
{
	ISocketSubsystem& Subsystem()
	{
		return *ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	}

	/** A socket made by the builder, destroyed through the subsystem. */
	FUniqueSocket Build(FUdpSocketBuilder& Builder)
	{
		return FUniqueSocket(Builder.Build(), FSocketDeleter(&Subsystem()));
	}

	FUniqueSocket BoundListener()
	{
		FUdpSocketBuilder Builder(TEXT("Test listener"));
		Builder.AsNonBlocking().BoundToEndpoint(FIPv4Endpoint(FIPv4Address::InternalLoopback, 0)).WithReceiveBufferSize(1 << 20);
		return Build(Builder);
	}

	FIPv4Endpoint EndpointOf(FSocket& Socket)
	{
		return FIPv4Endpoint(FIPv4Address::InternalLoopback, (uint16)Socket.GetPortNo());
	}

	/** Reads one datagram into OutText, waiting up to WaitSeconds; false when none came. */
	bool ReadDatagram(FSocket& Socket, std::string& OutText, double WaitSeconds = 5.0)
	{
		if (!Socket.Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromSeconds(WaitSeconds)))
		{
			return false;
		}
		std::vector<uint8> Buffer(65536);
		int32 BytesRead = 0;
		TSharedRef<FInternetAddr> Source = Subsystem().CreateInternetAddr();
		if (!Socket.RecvFrom(Buffer.data(), (int32)Buffer.size(), BytesRead, *Source))
		{
			return false;
		}
		OutText.assign((const char*)Buffer.data(), (size_t)BytesRead);
		return true;
	}

	TSharedRef<TArray<uint8>, ESPMode::ThreadSafe> Bytes(const std::string& Text)
	{
		TSharedRef<TArray<uint8>, ESPMode::ThreadSafe> Data = MakeShared<TArray<uint8>, ESPMode::ThreadSafe>();
		Data->Append((const uint8*)Text.data(), (int32)Text.size());
		return Data;
	}
}

TEST(UdpSocketBuilder, BuildsABoundSocketAndRefusesAPortInUse)
{
	FUniqueSocket Listener = BoundListener();
	ASSERT_TRUE(Listener.IsValid());
	EXPECT_GT(Listener->GetPortNo(), 0);
	EXPECT_EQ(Listener->GetSocketType(), SOCKTYPE_Datagram);

	FUdpSocketBuilder Clash(TEXT("Clash"));
	Clash.BoundToEndpoint(EndpointOf(*Listener));
	EXPECT_FALSE(Build(Clash).IsValid()) << "a port in use gives no socket";

	FUdpSocketBuilder Shared(TEXT("Shared"));
	Shared.AsReusable().AsBlocking().WithBroadcast().WithSendBufferSize(65536);
	EXPECT_TRUE(Build(Shared).IsValid());
}

TEST(UdpSocketSender, SendsQueuedDatagramsInOrderEachWhole)
{
	FUniqueSocket Listener = BoundListener();
	FUniqueSocket Socket = Subsystem().CreateUniqueSocket(NAME_DGram, TEXT("Sender socket"), true);
	ASSERT_TRUE(Listener && Socket);
	FUdpSocketSender Sender(Socket.Get(), TEXT("Test sender"));

	const std::vector<std::string> Datagrams = {"{\"event\":\"A\",\"data\":{}}", std::string("\xE9\x00\x7F", 3), "", std::string(60000, 'x')};
	for (const std::string& Datagram : Datagrams)
	{
		EXPECT_TRUE(Sender.Send(Bytes(Datagram), EndpointOf(*Listener)));
	}
	for (const std::string& Expected : Datagrams)
	{
		std::string Received;
		ASSERT_TRUE(ReadDatagram(*Listener, Received)) << "datagram of " << Expected.size() << " bytes";
		EXPECT_EQ(Received, Expected);
	}
}

TEST(UdpSocketSender, StopsForGoodWhenADatagramCannotGoOutWhole)
{
	FUniqueSocket Listener = BoundListener();
	FUniqueSocket Socket = Subsystem().CreateUniqueSocket(NAME_DGram, TEXT("Sender socket"), true);
	ASSERT_TRUE(Listener && Socket);
	FUdpSocketSender Sender(Socket.Get(), TEXT("Test sender"));

	// Larger than any UDP datagram: the send fails, and the sender stops as the engine's does.
	ASSERT_TRUE(Sender.Send(Bytes(std::string(70000, 'x')), EndpointOf(*Listener)));
	const double Deadline = FPlatformTime::Seconds() + 5.0;
	bool bRefused = false;
	while (!bRefused && FPlatformTime::Seconds() < Deadline)
	{
		bRefused = !Sender.Send(Bytes("late"), EndpointOf(*Listener));
	}
	EXPECT_TRUE(bRefused) << "once stopped, the sender refuses every datagram";
	std::string Late;
	EXPECT_FALSE(ReadDatagram(*Listener, Late, 0.05));
}

TEST(UdpSocketSender, DestroyingItStopsItsThreadPromptlyAndDropsWhatWasQueued)
{
	FUniqueSocket Listener = BoundListener();
	FUniqueSocket Socket = Subsystem().CreateUniqueSocket(NAME_DGram, TEXT("Sender socket"), true);
	ASSERT_TRUE(Listener && Socket);
	const double Start = FPlatformTime::Seconds();
	{
		FUdpSocketSender Sender(Socket.Get(), TEXT("Test sender"));
		Sender.SetSendRate(1);
		// Over the rate the sender holds the rest back; its destruction must not wait to send them.
		for (int32 Index = 0; Index < 100; ++Index)
		{
			Sender.Send(Bytes("queued"), EndpointOf(*Listener));
		}
	}
	EXPECT_LT(FPlatformTime::Seconds() - Start, 2.0);
	int32 Received = 0;
	std::string Datagram;
	while (ReadDatagram(*Listener, Datagram, 0.05) && Received < 200)
	{
		++Received;
	}
	EXPECT_LT(Received, 100);
}

TEST(UdpSocketReceiver, HandsEachDatagramWithItsSenderToItsThread)
{
	FUniqueSocket Listener = BoundListener();
	FUniqueSocket Socket = Subsystem().CreateUniqueSocket(NAME_DGram, TEXT("Sender socket"), true);
	ASSERT_TRUE(Listener && Socket);
	ASSERT_TRUE(Socket->Bind(*FIPv4Endpoint(FIPv4Address::InternalLoopback, 0).ToInternetAddr()));

	std::mutex Mutex;
	std::condition_variable Arrived;
	std::vector<std::pair<std::string, FIPv4Endpoint>> Received;
	FUdpSocketReceiver Receiver(Listener.Get(), FTimespan::FromMilliseconds(20), TEXT("Test receiver"));
	Receiver.OnDataReceived().BindLambda([&](const FArrayReaderPtr& Data, const FIPv4Endpoint& From) {
		std::lock_guard<std::mutex> Lock(Mutex);
		Received.emplace_back(std::string((const char*)Data->GetData(), (size_t)Data->Num()), From);
		Arrived.notify_all();
	});
	Receiver.Start();

	int32 BytesSent = 0;
	const std::string First = "first";
	const std::string Second(2000, 'z');
	Socket->SendTo((const uint8*)First.data(), (int32)First.size(), BytesSent, *EndpointOf(*Listener).ToInternetAddr());
	Socket->SendTo((const uint8*)Second.data(), (int32)Second.size(), BytesSent, *EndpointOf(*Listener).ToInternetAddr());

	std::unique_lock<std::mutex> Lock(Mutex);
	ASSERT_TRUE(Arrived.wait_for(Lock, std::chrono::seconds(5), [&]() { return Received.size() == 2; }));
	EXPECT_EQ(Received[0].first, First);
	EXPECT_EQ(Received[1].first, Second);
	EXPECT_EQ(Received[0].second, EndpointOf(*Socket));
}

TEST(IPv4Endpoint, ConvertsToAndFromTheSubsystemsAddresses)
{
	const FIPv4Endpoint Endpoint(FIPv4Address(127, 0, 0, 2), 10001);
	TSharedRef<FInternetAddr> Address = Endpoint.ToInternetAddr();
	EXPECT_EQ(Address->ToString(true), TEXT("127.0.0.2:10001"));
	EXPECT_EQ(FIPv4Endpoint(TSharedPtr<FInternetAddr>(Address)), Endpoint);
	EXPECT_EQ(FIPv4Endpoint(TSharedPtr<FInternetAddr>()), FIPv4Endpoint::Any);
}
