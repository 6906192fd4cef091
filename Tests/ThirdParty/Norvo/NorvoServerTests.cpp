#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include "NorvoTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using NorvoTest::FUdpPeer;
using NorvoTest::MakeRandomLoopbackAddress;
using norvo::NorvoVirtualProductionServer;

namespace
{
std::string LastServerError()
{
	norvo::NorvoString Message(4096);
	NorvoVirtualProductionServer::instance()->getLastErrorMessage(Message);
	return Message.c_str();
}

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
 * The server and the engines it talks to, each on a loopback address of the test's own and on ports the system hands
 * out, so that tests and hosts running on the same machine never meet.
 */
class VirtualProductionServerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ServerAddress = MakeRandomLoopbackAddress();
		ASSERT_TRUE(Server->setBindAddress(ServerAddress.c_str()));
	}

	void TearDown() override
	{
		Server->stop();
		Server->setBindAddress(nullptr);
	}

	/** Binds an engine on an address of its own, on `Port` (0: any free one). */
	static void BindEngine(FUdpPeer& Engine, std::string& Address, int Port = 0)
	{
		Address = MakeRandomLoopbackAddress();
		ASSERT_TRUE(Engine.Bind(Address, Port)) << Address << ":" << Port;
	}

	/** Starts the server on a free port, sending to `EnginePort`; the port it got in ServerPort. */
	void StartServer(int EnginePort)
	{
		ASSERT_TRUE(Server->start(&Delegate, 0, static_cast<uint16_t>(EnginePort))) << LastServerError();
		ServerPort = Server->getReceivePort();
		ASSERT_GT(ServerPort, 0);
	}

	NorvoVirtualProductionServer* Server = NorvoVirtualProductionServer::instance();
	std::string ServerAddress;
	int ServerPort = 0;
	FRecordingDelegate Delegate;
};

TEST_F(VirtualProductionServerTest, CommandsFromConfiguredEnginesReachTheDelegateOnTheServerThread)
{
	FUdpPeer Engine;
	FUdpPeer Stranger;
	std::string EngineAddress;
	std::string StrangerAddress;
	ASSERT_NO_FATAL_FAILURE(BindEngine(Engine, EngineAddress));
	ASSERT_NO_FATAL_FAILURE(BindEngine(Stranger, StrangerAddress));
	Delegate.SetEngines(EngineAddress);
	ASSERT_NO_FATAL_FAILURE(StartServer(Engine.GetPort()));
	EXPECT_TRUE(Server->isRunning());

	const std::vector<std::string> Sent = {"play", "stop", "startRecord", "stopRecord", "selectCamera 2", "selectLevel -1",
		"triggerAnimation 97", "triggerCustom 255", "triggerCustomEight 578437695752307201", "triggerCustomInt -42"};
	// Commands the server must ignore: unknown, malformed, out of range, and everything from an engine it does not know.
	ASSERT_TRUE(Stranger.SendTo(ServerAddress, ServerPort, "NVPS1 play"));
	const std::vector<std::string> Ignored = {"NVPS1 selectCamera two", "NVPS1 triggerCustom 256", "NVPS1 dance", "play",
		"NVPS1 play now", "NVPS1 selectCamera", "NVPS1 selectCamera ", "NVPS1 selectCamera +2", "NVPS1 selectCamera  2",
		"NVPS1 selectCamera 2147483648", "NVPS1 triggerCustomInt -2147483649", "NVPS1 triggerCustomEight 18446744073709551616",
		"NVPS1 triggerCustomEight -1", "NVPS1 triggerAnimation 97 98",
		// A number that ends at a NUL byte is not the whole argument.
		std::string("NVPS1 selectCamera 2\0 7", 24),
		// Longer than the server takes: cut short, it would read as "selectCamera 0".
		"NVPS1 selectCamera " + std::string(600, '0') + "1"};
	for (const std::string& Datagram : Ignored)
	{
		ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, Datagram.data(), Datagram.size()));
	}
	for (const std::string& Command : Sent)
	{
		ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "NVPS1 " + Command));
	}
	ASSERT_TRUE(Delegate.WaitForCalls(Sent.size()));
	std::vector<std::string> Expected = Sent;
	Expected[6] = "triggerAnimation a";
	EXPECT_EQ(Delegate.GetCalls(), Expected);

	ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "NVPS1 timecode?"));
	EXPECT_EQ(Engine.Receive(3000), "NVPS1 timecode 10:00:00:24 25");
	EXPECT_EQ(Delegate.GetThreads().size(), 1u);
	EXPECT_EQ(Delegate.GetThreads().count(std::this_thread::get_id()), 0u);

	Server->stop();
	EXPECT_FALSE(Server->isRunning());
	EXPECT_EQ(Server->getReceivePort(), 0);
	EXPECT_FALSE(Server->broadcastPlay());
	EXPECT_EQ(LastServerError(), "The multi-engine server is not running");
	ASSERT_TRUE(Server->start(&Delegate, static_cast<uint16_t>(ServerPort), static_cast<uint16_t>(Engine.GetPort())))
		<< "a stopped server frees its port: " << LastServerError();
}

TEST_F(VirtualProductionServerTest, BroadcastsReachEveryConfiguredEngine)
{
	FUdpPeer First;
	FUdpPeer Second;
	std::string FirstAddress;
	std::string SecondAddress;
	ASSERT_NO_FATAL_FAILURE(BindEngine(First, FirstAddress));
	// Every engine receives on the same port, each on its own address.
	ASSERT_NO_FATAL_FAILURE(BindEngine(Second, SecondAddress, First.GetPort()));

	EXPECT_FALSE(Server->broadcastPlay());
	EXPECT_EQ(LastServerError(), "The multi-engine server is not running");

	ASSERT_NO_FATAL_FAILURE(StartServer(First.GetPort()));
	EXPECT_FALSE(Server->broadcastPlay());
	EXPECT_EQ(LastServerError(), "No other engine is configured to receive the broadcast");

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
		EXPECT_TRUE(Case.Broadcast()) << Case.Datagram << ": " << LastServerError();
		EXPECT_EQ(First.Receive(3000), Case.Datagram);
		EXPECT_EQ(Second.Receive(3000), Case.Datagram);
	}
	EXPECT_EQ(Delegate.GetThreads().count(std::this_thread::get_id()), 0u) << "the delegate is asked on the server's thread only";
}

TEST_F(VirtualProductionServerTest, StartFailsWithItsReasonWhenThePortIsTaken)
{
	FUdpPeer Squatter;
	ASSERT_TRUE(Squatter.Bind(ServerAddress, 0));
	const int TakenPort = Squatter.GetPort();
	EXPECT_FALSE(Server->start(&Delegate, static_cast<uint16_t>(TakenPort), 10001));
	EXPECT_EQ(LastServerError(), "Cannot bind UDP port " + std::to_string(TakenPort) + " on " + ServerAddress + ": Address already in use");
	EXPECT_FALSE(Server->isRunning());

	EXPECT_FALSE(Server->start(nullptr, 0, 10001));
	EXPECT_EQ(LastServerError(), "The multi-engine server needs a delegate");
	EXPECT_FALSE(Server->start(&Delegate, 0, 0));
	EXPECT_EQ(LastServerError(), "The multi-engine server needs the other engines' port");
	EXPECT_FALSE(Server->setBindAddress("engine-two"));

	ASSERT_TRUE(Server->setBindAddress(MakeRandomLoopbackAddress().c_str()));
	ASSERT_TRUE(Server->start(&Delegate, 0, 10001)) << LastServerError();
	EXPECT_FALSE(Server->start(&Delegate, 0, 10001));
	EXPECT_EQ(LastServerError(), "The multi-engine server is already running");
}

namespace
{
struct FBindCase
{
	const char* Name;
	/** What the server is told to bind; null for nothing. */
	const char* BindAddress;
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
		Server->setBindAddress(nullptr);
	}

	NorvoVirtualProductionServer* Server = NorvoVirtualProductionServer::instance();
	FRecordingDelegate Delegate;
};
}

// A server nobody gave an address stays on this machine; every address is taken only when asked for.
TEST_P(VirtualProductionServerBindTest, ListensWhereItIsToldAndOnLoopbackByDefault)
{
	const FBindCase& Case = GetParam();
	ASSERT_TRUE(Server->setBindAddress(Case.BindAddress)) << LastServerError();
	ASSERT_TRUE(Server->start(&Delegate, 0, 10001)) << LastServerError();
	const int Port = Server->getReceivePort();
	ASSERT_GT(Port, 0);

	// A socket of another loopback address on the same port can bind only when the server did not take 0.0.0.0.
	FUdpPeer Neighbour;
	EXPECT_EQ(Neighbour.Bind(MakeRandomLoopbackAddress(), Port), Case.bOtherAddressFree);

	FUdpPeer Engine;
	ASSERT_TRUE(Engine.Bind("127.0.0.1", 0));
	Delegate.SetEngines("127.0.0.1");
	ASSERT_TRUE(Engine.SendTo(Case.AnsweringAddress, Port, "NVPS1 timecode?"));
	EXPECT_EQ(Engine.Receive(3000), "NVPS1 timecode 10:00:00:24 25");
}

INSTANTIATE_TEST_SUITE_P(Addresses, VirtualProductionServerBindTest,
	::testing::Values(
		FBindCase {"Nothing", nullptr, "127.0.0.1", true},
		FBindCase {"Empty", "", "127.0.0.1", true},
		FBindCase {"Loopback", "127.0.0.1", "127.0.0.1", true},
		FBindCase {"OwnAddress", "127.0.0.9", "127.0.0.9", true},
		FBindCase {"EveryAddress", "0.0.0.0", "127.0.0.1", false}),
	[](const ::testing::TestParamInfo<FBindCase>& Info) { return std::string(Info.param.Name); });
