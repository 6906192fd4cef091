#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include "NorvoTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using NorvoTest::FUdpPeer;
using NorvoTest::MakeRandomLoopbackAddress;
using norvo::NorvoVirtualProductionServer;

namespace
{
constexpr int ServerPort = 10001;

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

	NorvoVirtualProductionServer* Server = NorvoVirtualProductionServer::instance();
	std::string ServerAddress;
	FRecordingDelegate Delegate;
};

TEST_F(VirtualProductionServerTest, CommandsFromConfiguredEnginesReachTheDelegateOnTheServerThread)
{
	const std::string EngineAddress = MakeRandomLoopbackAddress();
	const std::string StrangerAddress = MakeRandomLoopbackAddress();
	FUdpPeer Engine;
	FUdpPeer Stranger;
	ASSERT_TRUE(Engine.Bind(EngineAddress, ServerPort));
	ASSERT_TRUE(Stranger.Bind(StrangerAddress, ServerPort));
	Delegate.SetEngines(EngineAddress);
	ASSERT_TRUE(Server->start(&Delegate, ServerPort, ServerPort)) << LastServerError();
	EXPECT_TRUE(Server->isRunning());

	const std::vector<std::string> Sent = {"play", "stop", "startRecord", "stopRecord", "selectCamera 2", "selectLevel -1",
		"triggerAnimation 97", "triggerCustom 255", "triggerCustomEight 578437695752307201", "triggerCustomInt -42"};
	// Commands the server must ignore: unknown, malformed, out of range, and everything from an engine it does not know.
	ASSERT_TRUE(Stranger.SendTo(ServerAddress, ServerPort, "NVPS1 play"));
	ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "NVPS1 selectCamera two"));
	ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "NVPS1 triggerCustom 256"));
	ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "NVPS1 dance"));
	ASSERT_TRUE(Engine.SendTo(ServerAddress, ServerPort, "play"));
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
	EXPECT_FALSE(Server->broadcastPlay());
	EXPECT_EQ(LastServerError(), "The multi-engine server is not running");
	ASSERT_TRUE(Server->start(&Delegate, ServerPort, ServerPort)) << "a stopped server frees its port: " << LastServerError();
}

TEST_F(VirtualProductionServerTest, BroadcastsReachEveryConfiguredEngine)
{
	const std::string FirstAddress = MakeRandomLoopbackAddress();
	const std::string SecondAddress = MakeRandomLoopbackAddress();
	FUdpPeer First;
	FUdpPeer Second;
	ASSERT_TRUE(First.Bind(FirstAddress, ServerPort));
	ASSERT_TRUE(Second.Bind(SecondAddress, ServerPort));

	EXPECT_FALSE(Server->broadcastPlay());
	EXPECT_EQ(LastServerError(), "The multi-engine server is not running");

	ASSERT_TRUE(Server->start(&Delegate, ServerPort, ServerPort)) << LastServerError();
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
	ASSERT_TRUE(Squatter.Bind(ServerAddress, ServerPort));
	EXPECT_FALSE(Server->start(&Delegate, ServerPort, ServerPort));
	EXPECT_EQ(LastServerError(), "Cannot bind UDP port 10001 on " + ServerAddress + ": Address already in use");
	EXPECT_FALSE(Server->isRunning());

	EXPECT_FALSE(Server->start(nullptr, ServerPort, ServerPort));
	EXPECT_EQ(LastServerError(), "The multi-engine server needs a delegate");
	EXPECT_FALSE(Server->setBindAddress("engine-two"));

	ASSERT_TRUE(Server->setBindAddress(MakeRandomLoopbackAddress().c_str()));
	ASSERT_TRUE(Server->start(&Delegate, ServerPort, ServerPort)) << LastServerError();
	EXPECT_FALSE(Server->start(&Delegate, ServerPort, ServerPort));
	EXPECT_EQ(LastServerError(), "The multi-engine server is already running");
}
