#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include "NorvoTestSupport.h"
#include "RefusedSenders.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using NorvoTest::FScopedEnvironment;
using NorvoTest::FStandardErrorCapture;
using NorvoTest::FUdpPeer;
using NorvoTest::MakeRandomLoopbackAddress;
using norvo::NorvoVirtualProductionServer;

namespace
{
/** The port every engine's server receives on, and sends to. */
constexpr int EnginePort = 10001;
/** Where the library reads the address its server listens on. */
constexpr const char* BindAddressVariable = "NORVO_VP_SERVER_ADDRESS";

/** Records every call the server makes, with the thread it came on. */
class FRecordingDelegate : public norvo::NorvoVirtualProductionServerDelegate
{
public:
	void play() override { Record("play"); }
	void stop() override { Record("stop"); }
	void startRecord() override { Record("startRecord"); }
	void stopRecord() override { Record("stopRecord"); }
	void selectCamera(int Index) override { Record("selectCamera " + std::to_string(Index)); }
	void selectLevel(int Index) override { Record("selectLevel " + std::to_string(Index)); }
	void triggerAnimation(char Key) override { Record(std::string("triggerAnimation ") + Key); }
	void triggerCustom(uint8_t Value) override { Record("triggerCustom " + std::to_string(Value)); }
	void triggerCustomEight(uint64_t Value) override { Record("triggerCustomEight " + std::to_string(Value)); }
	void triggerCustomInt(int Value) override { Record("triggerCustomInt " + std::to_string(Value)); }

	norvo::Timecode getTimecode() override
	{
		NoteThread();
		return norvo::Timecode(10, 0, 0, 24, norvo::FrameRate(25.0f));
	}

	bool getIpAddresses(norvo::NorvoString& IpAddresses) override
	{
		NoteThread();
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Engines.empty())
		{
			return false;
		}
		IpAddresses = Engines.c_str();
		return true;
	}

	void SetEngines(const std::string& InEngines)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Engines = InEngines;
	}

	bool WaitForCalls(size_t Count)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		return Changed.wait_for(Lock, std::chrono::seconds(3), [&] { return Calls.size() >= Count; });
	}

	std::vector<std::string> GetCalls()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Calls;
	}

	std::set<std::thread::id> GetThreads()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Threads;
	}

private:
	void Record(const std::string& Call)
	{
		NoteThread();
		std::lock_guard<std::mutex> Lock(Mutex);
		Calls.push_back(Call);
		Changed.notify_all();
	}

	void NoteThread()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Threads.insert(std::this_thread::get_id());
	}

	std::mutex Mutex;
	std::condition_variable Changed;
	std::string Engines;
	std::vector<std::string> Calls;
	std::set<std::thread::id> Threads;
};
}

/**
 * The server and the engines it talks to, each on a loopback address of the test's own, all on the engines' port: so
 * that tests and hosts running on the same machine never meet. The server's address is the library's configuration.
 */
class VirtualProductionServerTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		Server->stop();
	}

	/** Binds an engine on the engines' port of an address of its own. */
	static void BindEngine(FUdpPeer& Engine, std::string& Address)
	{
		Address = MakeRandomLoopbackAddress();
		ASSERT_TRUE(Engine.Bind(Address, EnginePort)) << Address;
	}

	NorvoVirtualProductionServer* Server = NorvoVirtualProductionServer::instance();
	const std::string ServerAddress = MakeRandomLoopbackAddress();
	FScopedEnvironment ConfiguredAddress{BindAddressVariable, ServerAddress};
	FRecordingDelegate Delegate;
};

TEST_F(VirtualProductionServerTest, CommandsFromConfiguredEnginesReachTheDelegateOnTheServerThread)
{
	FStandardErrorCapture Errors;
	FUdpPeer Engine;
	FUdpPeer Stranger;
	std::string EngineAddress;
	std::string StrangerAddress;
	ASSERT_NO_FATAL_FAILURE(BindEngine(Engine, EngineAddress));
	ASSERT_NO_FATAL_FAILURE(BindEngine(Stranger, StrangerAddress));
	Delegate.SetEngines(EngineAddress);
	ASSERT_TRUE(Server->start(&Delegate, EnginePort, EnginePort)) << Errors.Text();

	const std::vector<std::string> Sent = {"play", "stop", "startRecord", "stopRecord", "selectCamera 2", "selectLevel -1",
		"triggerAnimation 97", "triggerCustom 255", "triggerCustomEight 578437695752307201", "triggerCustomInt -42"};
	// Commands the server must ignore: unknown, malformed, out of range, and everything from an engine it does not know.
	ASSERT_TRUE(Stranger.SendTo(ServerAddress, EnginePort, "NVPS1 play"));
	ASSERT_TRUE(Stranger.SendTo(ServerAddress, EnginePort, "NVPS1 stop"));
	const std::vector<std::string> Ignored = {"NVPS1 selectCamera two", "NVPS1 triggerCustom 256", "NVPS1 dance", "play",
		"NVPS1 play now", "NVPS1 selectCamera", "NVPS1 selectCamera ", "NVPS1 selectCamera +2", "NVPS1 selectCamera  2",
		"NVPS1 selectCamera 2147483648", "NVPS1 triggerCustomInt -2147483649", "NVPS1 triggerCustomEight 18446744073709551616",
		"NVPS1 triggerCustomEight -1", "NVPS1 triggerAnimation 97 98", "NVPS1 triggerAnimation 256",
		// A whole key name is no command of the server's: a trigger carries one character.
		"NVPS1 triggerAnimationKey One",
		// A number that ends at a NUL byte is not the whole argument.
		std::string("NVPS1 selectCamera 2\0 7", 24),
		// Longer than the server takes: cut short, it would read as "selectCamera 0".
		"NVPS1 selectCamera " + std::string(600, '0') + "1"};
	for (const std::string& Datagram : Ignored)
	{
		ASSERT_TRUE(Engine.SendTo(ServerAddress, EnginePort, Datagram.data(), Datagram.size()));
	}
	for (const std::string& Command : Sent)
	{
		ASSERT_TRUE(Engine.SendTo(ServerAddress, EnginePort, "NVPS1 " + Command));
	}
	ASSERT_TRUE(Delegate.WaitForCalls(Sent.size()));
	std::vector<std::string> Expected = Sent;
	Expected[6] = "triggerAnimation a";
	EXPECT_EQ(Delegate.GetCalls(), Expected);
	// The stranger's datagrams came first: by now the server has dropped both, and written one line for them.
	EXPECT_EQ(Errors.Count("Dropped 1 datagram(s) from " + StrangerAddress + ", which is not one of the configured engines"), 1u) << Errors.Text();
	EXPECT_EQ(Errors.Count("Dropped"), 1u) << Errors.Text();

	ASSERT_TRUE(Engine.SendTo(ServerAddress, EnginePort, "NVPS1 timecode?"));
	EXPECT_EQ(Engine.Receive(3000), "NVPS1 timecode 10:00:00:24 25");
	// A device of this machine that jams its timecode to the engine's may ask for it, and only ask.
	ASSERT_TRUE(Stranger.SendTo(ServerAddress, EnginePort, "NVPS1 timecode?"));
	EXPECT_EQ(Stranger.Receive(3000), "NVPS1 timecode 10:00:00:24 25");
	EXPECT_EQ(Delegate.GetCalls(), Expected) << "the stranger's query is no command";
	EXPECT_EQ(Delegate.GetThreads().size(), 1u);
	EXPECT_EQ(Delegate.GetThreads().count(std::this_thread::get_id()), 0u);

	Server->stop();
	EXPECT_FALSE(Server->broadcastPlay()) << "a stopped server sends nothing";
	ASSERT_TRUE(Server->start(&Delegate, EnginePort, EnginePort)) << "a stopped server frees its port: " << Errors.Text();
}

TEST_F(VirtualProductionServerTest, BroadcastsReachEveryConfiguredEngine)
{
	FUdpPeer First;
	FUdpPeer Second;
	std::string FirstAddress;
	std::string SecondAddress;
	ASSERT_NO_FATAL_FAILURE(BindEngine(First, FirstAddress));
	ASSERT_NO_FATAL_FAILURE(BindEngine(Second, SecondAddress));

	EXPECT_FALSE(Server->broadcastPlay()) << "a server that does not run sends nothing";
	ASSERT_TRUE(Server->start(&Delegate, EnginePort, EnginePort));
	{
		FStandardErrorCapture Errors;
		EXPECT_FALSE(Server->broadcastPlay());
		EXPECT_EQ(Errors.Count("No other engine is configured to receive the broadcast"), 1u) << Errors.Text();
	}

	Delegate.SetEngines(FirstAddress + "," + SecondAddress);
	struct FCase
	{
		std::function<bool()> Broadcast;
		const char* Datagram;
	};
	const FCase Cases[] = {
		{[&] { return Server->broadcastPlay(); }, "NVPS1 play"},
		{[&] { return Server->broadcastStop(); }, "NVPS1 stop"},
		{[&] { return Server->broadcastStartRecord(); }, "NVPS1 startRecord"},
		{[&] { return Server->broadcastStopRecord(); }, "NVPS1 stopRecord"},
		{[&] { return Server->broadcastSelectCamera(3); }, "NVPS1 selectCamera 3"},
		{[&] { return Server->broadcastSelectLevel(0); }, "NVPS1 selectLevel 0"},
		{[&] { return Server->broadcastTriggerAnimation('\xe9'); }, "NVPS1 triggerAnimation 233"},
		{[&] { return Server->broadcastTriggerCustom(7); }, "NVPS1 triggerCustom 7"},
		{[&] { return Server->broadcastTriggerCustomEight(18446744073709551615ull); }, "NVPS1 triggerCustomEight 18446744073709551615"},
		{[&] { return Server->broadcastTriggerCustomInt(-5); }, "NVPS1 triggerCustomInt -5"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Broadcast()) << Case.Datagram;
		EXPECT_EQ(First.Receive(3000), Case.Datagram);
		EXPECT_EQ(Second.Receive(3000), Case.Datagram);
	}
	EXPECT_EQ(Delegate.GetThreads().count(std::this_thread::get_id()), 0u) << "the delegate is asked on the server's thread only";
}

TEST_F(VirtualProductionServerTest, StartFailsWithItsReasonOnTheStandardError)
{
	FUdpPeer Squatter;
	ASSERT_TRUE(Squatter.Bind(ServerAddress, EnginePort));
	struct FCase
	{
		const char* Name;
		std::function<bool()> Start;
		std::string Reason;
	};
	const FCase Cases[] = {
		{"PortTaken", [&] { return Server->start(&Delegate, EnginePort, EnginePort); },
			"Cannot bind UDP port 10001 on " + ServerAddress + ": Address already in use"},
		{"NoDelegate", [&] { return Server->start(nullptr, EnginePort, EnginePort); }, "it needs a delegate"},
		{"NoEnginePort", [&] { return Server->start(&Delegate, EnginePort, 0); }, "it needs the other engines' port"},
		{"AddressThatIsNone", [&]
			{
				ConfiguredAddress.Set("engine-two");
				const bool bStarted = Server->start(&Delegate, EnginePort, EnginePort);
				ConfiguredAddress.Set(ServerAddress);
				return bStarted;
			},
			"NORVO_VP_SERVER_ADDRESS \"engine-two\" is not an IPv4 address"},
	};
	for (const FCase& Case : Cases)
	{
		FStandardErrorCapture Errors;
		EXPECT_FALSE(Case.Start()) << Case.Name;
		EXPECT_EQ(Errors.Text(), "NorvoVirtualProductionAPI: The multi-engine server did not start: " + Case.Reason + "\n") << Case.Name;
		EXPECT_FALSE(Server->broadcastPlay()) << Case.Name << ": the server does not run";
	}

	ConfiguredAddress.Set(MakeRandomLoopbackAddress());
	ASSERT_TRUE(Server->start(&Delegate, EnginePort, EnginePort));
	FStandardErrorCapture Errors;
	EXPECT_FALSE(Server->start(&Delegate, EnginePort, EnginePort));
	EXPECT_EQ(Errors.Count("did not start: it is already running"), 1u) << Errors.Text();
}

namespace
{
struct FBindCase
{
	const char* Name;
	/** The library's configured address; null for none. */
	const char* Configured;
	/** The engines the delegate names, besides the asking engine on 127.0.0.1. */
	const char* OtherEngines;
	/** An address the server then answers on. */
	const char* AnsweringAddress;
	/** Whether the port then stays free on another loopback address: it does unless the server took every address. */
	bool bOtherAddressFree;
};

void PrintTo(const FBindCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

class VirtualProductionServerBindTest : public ::testing::TestWithParam<FBindCase>
{
protected:
	void TearDown() override
	{
		Server->stop();
	}

	NorvoVirtualProductionServer* Server = NorvoVirtualProductionServer::instance();
	FRecordingDelegate Delegate;
};
}

// A server nobody configured stays on this machine unless an engine elsewhere is to reach it; every address is taken
// only when asked for. No datagram leaves this machine: the engine elsewhere is only named.
TEST_P(VirtualProductionServerBindTest, ListensWhereItIsConfiguredOrWhereTheEnginesCallFor)
{
	const FBindCase& Case = GetParam();
	FScopedEnvironment Configured(BindAddressVariable, Case.Configured ? Case.Configured : "");
	if (!Case.Configured)
	{
		unsetenv(BindAddressVariable);
	}
	Delegate.SetEngines(std::string("127.0.0.1") + Case.OtherEngines);
	// A port the system just handed out and took back: free, and out of the way of every engine on this machine.
	FUdpPeer Probe;
	ASSERT_TRUE(Probe.Bind("127.0.0.1", 0));
	const int Port = Probe.GetPort();
	Probe.Close();
	ASSERT_TRUE(Server->start(&Delegate, static_cast<uint16_t>(Port), EnginePort));

	// A socket of another loopback address on the same port can bind only when the server did not take 0.0.0.0.
	FUdpPeer Neighbour;
	EXPECT_EQ(Neighbour.Bind(MakeRandomLoopbackAddress(), Port), Case.bOtherAddressFree);

	FUdpPeer Engine;
	ASSERT_TRUE(Engine.Bind("127.0.0.1", 0));
	ASSERT_TRUE(Engine.SendTo(Case.AnsweringAddress, Port, "NVPS1 timecode?"));
	EXPECT_EQ(Engine.Receive(3000), "NVPS1 timecode 10:00:00:24 25");
}

INSTANTIATE_TEST_SUITE_P(Addresses, VirtualProductionServerBindTest,
	::testing::Values(
		FBindCase {"NothingConfigured", nullptr, ",127.0.0.2", "127.0.0.1", true},
		FBindCase {"EmptyConfiguration", "", "", "127.0.0.1", true},
		FBindCase {"AnEngineElsewhere", nullptr, ",127.0.0.2,10.0.0.2", "127.0.0.1", false},
		FBindCase {"OwnAddress", "127.0.0.9", ",10.0.0.2", "127.0.0.9", true},
		FBindCase {"EveryAddress", "0.0.0.0", "", "127.0.0.1", false}),
	[](const ::testing::TestParamInfo<FBindCase>& Info) { return std::string(Info.param.Name); });

// A sender that is not an engine of the stage gets one line at its first datagram, then one a minute with its count; and
// what the server keeps of the senders stays bounded whoever sends.
TEST(RefusedSendersTest, OneLinePerSenderAndIntervalWithWhatCameMeanwhile)
{
	using Clock = norvo::detail::RefusedSenders::Clock;
	norvo::detail::RefusedSenders Senders(std::chrono::seconds(60));
	const Clock::time_point Start = Clock::now();
	struct FStep
	{
		uint32_t Sender;
		int Seconds;
		int Reported;
	};
	const FStep Steps[] = {{1, 0, 1}, {1, 10, 0}, {2, 20, 1}, {1, 59, 0}, {1, 60, 3}, {2, 61, 0}, {1, 61, 0}, {2, 80, 2}, {1, 200, 2}};
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Senders.count(Step.Sender, Start + std::chrono::seconds(Step.Seconds)), Step.Reported) << Step.Sender << " at " << Step.Seconds;
	}

	norvo::detail::RefusedSenders Flooded(std::chrono::seconds(60));
	for (uint32_t Sender = 0; Sender < norvo::detail::RefusedSenders::MaxSenders; ++Sender)
	{
		ASSERT_EQ(Flooded.count(Sender, Start), 1);
	}
	EXPECT_EQ(Flooded.count(100000, Start + std::chrono::seconds(1)), 0) << "a sender beyond the bound is dropped without a line";
	EXPECT_EQ(Flooded.count(100001, Start + std::chrono::seconds(60)), 1) << "the quiet senders make room";
}
