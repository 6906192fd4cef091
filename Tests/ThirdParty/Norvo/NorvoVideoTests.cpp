/*
 * Drives the recorder, camera and keyer managers against FLinePeer sockets that act as the devices
 * on their fixed ports at random loopback addresses, and checks the exact lines they send and the
 * results they report. The managers are process-wide singletons, so the tests disconnect what they
 * connected, or wait until the library has dropped it, so that the next test starts with nothing
 * connected. Reports come from the library's threads: FResultLog and condition variables wait for
 * them with a time-out. Where a manager call waits for the device's answer, the peer answers from
 * a second thread.
 */
#include "NorvoVirtualProductionAPI/CameraManager.h"
#include "NorvoVirtualProductionAPI/KeyerManager.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
#include "NorvoTestSupport.h"

#include <gtest/gtest.h>

using NorvoTest::FLinePeer;
using NorvoTest::FResultLog;
using NorvoTest::MakeRandomLoopbackAddress;
using norvo::Video::CameraManager;
using norvo::Video::KeyerManager;
using norvo::Video::RecorderManager;

namespace
{
// The lambda holds Log by reference, so the log must outlive every report the call can make.
norvo::ResultCallback LogTo(FResultLog& Log)
{
	return [&Log](bool bSuccess, const char* Message) { Log.Add(bSuccess, Message); };
}
}

TEST(RecorderManagerTest, UnreachableRecorderFailsToConnectAndToRecord)
{
	const std::string Address = MakeRandomLoopbackAddress();
	norvo::NorvoList Addresses;
	Addresses.add(Address.c_str());
	Addresses.add("not-an-address");
	FResultLog Connected;
	// connectAllRecorders returns at once and each entry reports on its own: the malformed text is
	// reported first although it was added second, then the refused loopback address where nothing
	// listens.
	ASSERT_TRUE(RecorderManager::instance()->connectAllRecorders(Addresses, LogTo(Connected), norvo::Video::RecorderType::HyperDeck));
	ASSERT_TRUE(Connected.WaitFor(2, 3000));
	EXPECT_FALSE(Connected.Get()[0].bSuccess);
	EXPECT_EQ(Connected.Get()[0].Message, "\"not-an-address\" is not an IPv4 address");
	EXPECT_FALSE(Connected.Get()[1].bSuccess);
	EXPECT_EQ(Connected.Get()[1].Message, Address + ": connection refused");

	FResultLog Recorded;
	// The refused recorder still counts for recording: recordAll fails and reports the refusal
	// once before it returns, so no wait is needed.
	EXPECT_FALSE(RecorderManager::instance()->recordAll("Scene_1_0001_10-00-00-00", LogTo(Recorded)));
	ASSERT_EQ(Recorded.Get().size(), 1u);
	EXPECT_FALSE(Recorded.Get()[0].bSuccess);
	EXPECT_EQ(Recorded.Get()[0].Message, Address + ": connection refused");

	// After disconnectAll there is no recorder at all, and stopAll fails with a message of its
	// own.
	RecorderManager::instance()->disconnectAll();
	FResultLog Stopped;
	EXPECT_FALSE(RecorderManager::instance()->stopAll(LogTo(Stopped)));
	ASSERT_EQ(Stopped.Get().size(), 1u);
	EXPECT_EQ(Stopped.Get()[0].Message, "No recorder is connected");
}

TEST(RecorderManagerTest, AnsweringRecorderRecordsAndStops)
{
	const std::string Address = MakeRandomLoopbackAddress();
	FLinePeer Recorder;
	ASSERT_TRUE(Recorder.Listen(Address, RecorderManager::RecorderPort));
	norvo::NorvoList Addresses;
	Addresses.add(Address.c_str());
	FResultLog Connected;
	ASSERT_TRUE(RecorderManager::instance()->connectAllRecorders(Addresses, LogTo(Connected), norvo::Video::RecorderType::HyperDeck));
	ASSERT_TRUE(Recorder.Accept(3000));
	ASSERT_TRUE(Connected.WaitFor(1, 3000));
	EXPECT_TRUE(Connected.Get()[0].bSuccess);
	EXPECT_EQ(Connected.Get()[0].Message, Address);

	FResultLog Recorded;
	// recordAll waits for the recorder's answer, so the peer reads the command on a second thread;
	// any line but the expected one gets an error answer and makes the check on the result fail.
	std::thread Answer([&] { Recorder.ReadLine(2000) == "record: name: Scene_1_0001_10-00-00-00" ? Recorder.SendLine("200 ok") : Recorder.SendLine("100 syntax error"); });
	EXPECT_TRUE(RecorderManager::instance()->recordAll("Scene_1_0001_10-00-00-00", LogTo(Recorded)));
	Answer.join();
	ASSERT_EQ(Recorded.Get().size(), 1u);
	EXPECT_TRUE(Recorded.Get()[0].bSuccess);

	FResultLog Stopped;
	// An answer other than success makes stopAll fail, and the report carries the address and the
	// answer as received.
	std::thread Refuse([&] { Recorder.ReadLine(2000) == "stop" ? Recorder.SendLine("104 no disk") : Recorder.SendLine("100 syntax error"); });
	EXPECT_FALSE(RecorderManager::instance()->stopAll(LogTo(Stopped)));
	Refuse.join();
	ASSERT_EQ(Stopped.Get().size(), 1u);
	EXPECT_EQ(Stopped.Get()[0].Message, Address + ": 104 no disk");

	FResultLog Unnamed;
	// An empty clip name fails with a single failure report.
	EXPECT_FALSE(RecorderManager::instance()->recordAll("", LogTo(Unnamed)));
	ASSERT_EQ(Unnamed.Get().size(), 1u);
	EXPECT_FALSE(Unnamed.Get()[0].bSuccess);
	RecorderManager::instance()->disconnectAll();
}

TEST(CameraManagerTest, UnreachableCameraFailsThroughTheCallback)
{
	const std::string Address = MakeRandomLoopbackAddress();
	std::mutex Mutex;
	std::condition_variable Called;
	bool bCalled = false;
	bool bSuccess = true;
	std::string First;
	// The connection callback runs on a library thread; the mutex, flag and condition variable
	// bring its arguments back to the test thread.
	ASSERT_TRUE(CameraManager::instance()->connectCamera(norvo::Video::CameraType::Arri, Address.c_str(), "secret",
		[&](bool bInSuccess, const char* InFirst, const char* InSecond) -> norvo::Video::CameraPropertyHandler
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bCalled = true;
			bSuccess = bInSuccess;
			First = InFirst;
			Called.notify_all();
			return [](const char*, const char*) {};
		},
		false));
	std::unique_lock<std::mutex> Lock(Mutex);
	ASSERT_TRUE(Called.wait_for(Lock, std::chrono::seconds(3), [&] { return bCalled; }));
	EXPECT_FALSE(bSuccess);
	EXPECT_EQ(First, "Could not connect to the camera at " + Address + ": connection refused");
	Lock.unlock();
	// A failed connection leaves no camera behind: both disconnecting it and rolling record return
	// false.
	EXPECT_FALSE(CameraManager::instance()->disconnectCamera(Address.c_str()));
	EXPECT_FALSE(CameraManager::instance()->rollRecord());
}

TEST(CameraManagerTest, ConnectedCameraReportsPropertiesUntilDisconnected)
{
	const std::string Address = MakeRandomLoopbackAddress();
	FLinePeer Camera;
	ASSERT_TRUE(Camera.Listen(Address, CameraManager::CameraPort));
	FResultLog Connection;
	FResultLog Properties;
	ASSERT_TRUE(CameraManager::instance()->connectCamera(norvo::Video::CameraType::Sony, Address.c_str(), "pass word",
		[&](bool bSuccess, const char* Model, const char* Version) -> norvo::Video::CameraPropertyHandler
		{
			Connection.Add(bSuccess, (std::string(Model) + "|" + Version).c_str());
			return [&](const char* Key, const char* Value) { Properties.Add(true, (std::string(Key) + "=" + Value).c_str()); };
		},
		true));
	ASSERT_TRUE(Camera.Accept(3000));
	// The greeting ends with the password as given, space included; the answer carries model and
	// version split by a tab, which reach the callback as its two texts.
	EXPECT_EQ(Camera.ReadLine(2000), "HELLO 1 1 pass word");
	ASSERT_TRUE(Camera.SendLine("OK VENICE 2\t3.0"));
	ASSERT_TRUE(Connection.WaitFor(1, 3000));
	EXPECT_TRUE(Connection.Get()[0].bSuccess);
	EXPECT_EQ(Connection.Get()[0].Message, "VENICE 2|3.0");

	// Each PROP line, split at the tab into key and value, goes to the handler the connection
	// callback returned, in the order sent.
	ASSERT_TRUE(Camera.SendLine("PROP isRecording\tTRUE"));
	ASSERT_TRUE(Camera.SendLine("PROP timecode\t10:00:00:12"));
	ASSERT_TRUE(Properties.WaitFor(2, 3000));
	EXPECT_EQ(Properties.Get()[0].Message, "isRecording=TRUE");
	EXPECT_EQ(Properties.Get()[1].Message, "timecode=10:00:00:12");

	// rollRecord and stopRecord each send exactly one line to the connected camera.
	EXPECT_TRUE(CameraManager::instance()->rollRecord());
	EXPECT_EQ(Camera.ReadLine(2000), "RECORD 1");
	EXPECT_TRUE(CameraManager::instance()->stopRecord());
	EXPECT_EQ(Camera.ReadLine(2000), "RECORD 0");

	FResultLog Again;
	// A second connection to an address already connected fails at once: its callback runs before
	// connectCamera returns, so Again is read without waiting.
	EXPECT_FALSE(CameraManager::instance()->connectCamera(norvo::Video::CameraType::Sony, Address.c_str(), "",
		[&](bool bSuccess, const char* Reason, const char*) -> norvo::Video::CameraPropertyHandler
		{
			Again.Add(bSuccess, Reason);
			return {};
		},
		false));
	ASSERT_EQ(Again.Get().size(), 1u);
	EXPECT_EQ(Again.Get()[0].Message, "A camera is already connected at " + Address);

	// Disconnecting on purpose closes the socket, which ReadLine sees as "<closed>", and reports
	// no further property.
	EXPECT_TRUE(CameraManager::instance()->disconnectCamera(Address.c_str()));
	EXPECT_EQ(Camera.ReadLine(2000), "<closed>");
	EXPECT_EQ(Properties.Get().size(), 2u) << "a camera disconnected on purpose reports nothing more";
	EXPECT_FALSE(CameraManager::instance()->rollRecord());
}

TEST(CameraManagerTest, CameraThatClosesReportsItsDisconnection)
{
	const std::string Address = MakeRandomLoopbackAddress();
	FLinePeer Camera;
	ASSERT_TRUE(Camera.Listen(Address, CameraManager::CameraPort));
	FResultLog Properties;
	ASSERT_TRUE(CameraManager::instance()->connectCamera(norvo::Video::CameraType::Arri, Address.c_str(), "",
		[&](bool, const char*, const char*) -> norvo::Video::CameraPropertyHandler
		{ return [&](const char* Key, const char* Value) { Properties.Add(true, (std::string(Key) + "=" + Value).c_str()); }; },
		false));
	ASSERT_TRUE(Camera.Accept(3000));
	// With an empty password the greeting ends in a bare space.
	EXPECT_EQ(Camera.ReadLine(2000), "HELLO 0 0 ");
	ASSERT_TRUE(Camera.SendLine("OK ALEXA Mini LF\t7.1"));
	ASSERT_TRUE(Camera.SendLine("PROP lensIris\t-2"));
	ASSERT_TRUE(Properties.WaitFor(1, 3000));
	// The camera closing its side makes the library report the property disconnect=false through
	// the same handler.
	Camera.CloseConnection();

	ASSERT_TRUE(Properties.WaitFor(2, 3000));
	EXPECT_EQ(Properties.Get()[1].Message, "disconnect=false");
	// The library drops the camera on its own thread, so the test polls until disconnectCamera
	// finds nothing left, which also leaves the singleton empty.
	ASSERT_TRUE(NorvoTest::WaitUntil([&] { return !CameraManager::instance()->disconnectCamera(Address.c_str()); }, 3000));
}

// The keyers are the library's own configuration, connected when the manager is first used; disconnectAll closes them.
TEST(KeyerManagerTest, ConfiguredKeyersConnectAndAllDisconnect)
{
	const std::string Address = MakeRandomLoopbackAddress();
	const std::string Unreachable = MakeRandomLoopbackAddress();
	FLinePeer Keyer;
	ASSERT_TRUE(Keyer.Listen(Address, KeyerManager::KeyerPort));
	// Set before the manager's first use in this process; nothing else of this program uses the keyer manager.
	NorvoTest::FScopedEnvironment Keyers("NORVO_KEYER_ADDRESSES", Unreachable + ", " + Address);
	// The first instance() call reads NORVO_KEYER_ADDRESSES and connects to its entries; the
	// listening peer still gets its connection although the unreachable address comes first.
	KeyerManager* Manager = KeyerManager::instance();
	ASSERT_TRUE(Keyer.Accept(3000));
	EXPECT_EQ(Keyer.ReadLine(2000), "HELLO");
	ASSERT_TRUE(Keyer.SendLine("OK Ultimatte 12"));

	// The library takes the keyer as connected once it has read the answer; until then there is nothing to close.
	std::string Closed;
	// Up to 100 rounds of disconnectAll and a 50 ms read, about five seconds in all, until the
	// peer sees its connection closed.
	for (int Attempt = 0; Attempt < 100 && Closed != "<closed>"; ++Attempt)
	{
		Manager->disconnectAll();
		Closed = Keyer.ReadLine(50);
	}
	EXPECT_EQ(Closed, "<closed>");
}
