#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"
#include "NorvoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using norvo::NorvoHardware::NorvoKynmar;
using norvo::NorvoHardware::NorvoKynmarManager;
using NorvoTest::MakeRandomLoopbackAddress;

namespace
{
std::string LastError()
{
	norvo::NorvoString Message(4096);
	NorvoKynmarManager::instance()->getLastErrorMessage(Message);
	return Message.c_str();
}

std::string ReadText(NorvoKynmar* Device, bool (NorvoKynmar::*Getter)(norvo::NorvoString&), size_t Capacity = 256)
{
	norvo::NorvoString Text(Capacity);
	return (Device->*Getter)(Text) ? std::string(Text.c_str()) : std::string("<failed: ") + LastError() + ">";
}

bool IsListed(NorvoKynmar* Device)
{
	NorvoKynmarManager* Manager = NorvoKynmarManager::instance();
	for (int Index = 0; Index < Manager->getKynmarCount(); ++Index)
	{
		if (Manager->getKynmarAtIndex(Index) == Device)
		{
			return true;
		}
	}
	return false;
}
}

class KynmarDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Address = MakeRandomLoopbackAddress();
		std::string Error;
		ASSERT_TRUE(Simulator.start(Address, norvo::sim::KynmarSimulator::DefaultPort, &Error)) << Error;
		ASSERT_TRUE(NorvoKynmarManager::instance()->createAndInitKynmar(Device, Address.c_str())) << LastError();
		ASSERT_NE(Device, nullptr);
	}

	std::string Address;
	norvo::sim::KynmarSimulator Simulator{"KYN-4711"};
	NorvoKynmar* Device = nullptr;
};

TEST_F(KynmarDeviceTest, GettersReadTheDevicesState)
{
	Simulator.modifyState([](norvo::sim::KynmarState& State)
		{
			State.status = 13;
			State.version = "3.2.1";
			State.lensFiles = {"a", "", "b"};
			State.currentLens = "b";
			State.tcOffset = -3;
			State.tcUdpChannel = 4;
			State.allDelay = 12.5f;
			State.restServerEnabled = false;
			State.updatesCompleted = false;
		});

	EXPECT_EQ(Device->getStatus(), 13);
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getHardwareId, 16), "KYN-4711");
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getIpAddress), Address);
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getVersion, 32), "3.2.1");
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getCurrentLensFilename), "b");
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getAvailableLensFilenames, 4096), "a,,b");
	EXPECT_EQ(Device->getTcOffset(), -3);
	EXPECT_EQ(Device->getTcUdpChannel(), 4);
	EXPECT_FLOAT_EQ(Device->getAllDelay(), 12.5f);
	EXPECT_FALSE(Device->getHasRestServerEnabled());
	EXPECT_EQ(Device->getUpdatesCompleted(), 0);

	Simulator.modifyState([](norvo::sim::KynmarState& State) { State.updatesCompleted = true; State.restServerEnabled = true; });
	EXPECT_NE(Device->getUpdatesCompleted(), 0);
	EXPECT_TRUE(Device->getHasRestServerEnabled());
}

TEST_F(KynmarDeviceTest, SettersChangeTheDevicesState)
{
	Simulator.modifyState([](norvo::sim::KynmarState& State) { State.lensFiles = {"Zoom 24-70.lens", "Prime 35.lens"}; });

	EXPECT_TRUE(Device->setCurrentLensFilename("Prime 35.lens"));
	EXPECT_TRUE(Device->setTcOffset(-7));
	EXPECT_TRUE(Device->setTcUdpChannel(3));
	EXPECT_TRUE(Device->setAllDelay(2.25f));
	EXPECT_TRUE(Device->setRecord(true));
	EXPECT_TRUE(Device->setJam(true));
	EXPECT_TRUE(Device->setJam(true));
	EXPECT_TRUE(Device->update());
	EXPECT_TRUE(Device->autoConfigureNetwork("10.1.2.3", 54321));

	const norvo::sim::KynmarState State = Simulator.getState();
	EXPECT_EQ(State.currentLens, "Prime 35.lens");
	EXPECT_EQ(State.tcOffset, -7);
	EXPECT_EQ(State.tcUdpChannel, 3);
	EXPECT_FLOAT_EQ(State.allDelay, 2.25f);
	EXPECT_TRUE(State.recording);
	EXPECT_EQ(State.jamCount, 2);
	EXPECT_EQ(State.updateRequests, 1);
	EXPECT_EQ(State.networkAddress, "10.1.2.3");
	EXPECT_EQ(State.networkPort, 54321);
	EXPECT_EQ(ReadText(Device, &NorvoKynmar::getCurrentLensFilename), "Prime 35.lens");
}

TEST_F(KynmarDeviceTest, RefusalsAndOverlongTextsFailWithTheirReason)
{
	EXPECT_FALSE(Device->setCurrentLensFilename("Missing.lens"));
	EXPECT_EQ(LastError(), "Kynmar at " + Address + " refused: No lens file named \"Missing.lens\"");
	EXPECT_EQ(Simulator.getState().currentLens, "Default.lens");

	EXPECT_FALSE(Device->setCurrentLensFilename("two\nlines"));
	EXPECT_NE(LastError().find("line break"), std::string::npos);
	EXPECT_FALSE(Device->autoConfigureNetwork("not an address", 9000));
	EXPECT_FALSE(Device->autoConfigureNetwork("10.0.0.1", 0));
	EXPECT_TRUE(Simulator.getState().networkAddress.empty());

	Simulator.modifyState([](norvo::sim::KynmarState& State) { State.hardwareId = "KYN-0123456789ABCDEF"; });
	norvo::NorvoString HardwareId(16);
	EXPECT_FALSE(Device->getHardwareId(HardwareId));
	EXPECT_STREQ(HardwareId.c_str(), "KYN-0123456789AB");
	EXPECT_NE(LastError().find("longer than the 16 characters"), std::string::npos) << LastError();
}

TEST_F(KynmarDeviceTest, DeviceThatStopsAnsweringFailsInBoundedTimeAndRecovers)
{
	Simulator.setAnswering(false);
	const auto Start = std::chrono::steady_clock::now();
	EXPECT_EQ(Device->getStatus(), -1);
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(1500));
	EXPECT_EQ(LastError(), "No Kynmar answered at " + Address + ": timed out");

	Simulator.setAnswering(true);
	Simulator.stop();
	EXPECT_EQ(Device->getTcOffset(), 0);
	EXPECT_EQ(LastError(), "No Kynmar answered at " + Address + ": connection refused");

	std::string Error;
	ASSERT_TRUE(Simulator.start(Address, norvo::sim::KynmarSimulator::DefaultPort, &Error)) << Error;
	Simulator.modifyState([](norvo::sim::KynmarState& State) { State.tcOffset = 9; });
	EXPECT_EQ(Device->getTcOffset(), 9);
}

TEST(KynmarManagerTest, NothingAnsweringFailsWithinASecond)
{
	const std::string Address = MakeRandomLoopbackAddress();
	NorvoKynmar* Device = reinterpret_cast<NorvoKynmar*>(0x1);
	const auto Start = std::chrono::steady_clock::now();
	EXPECT_FALSE(NorvoKynmarManager::instance()->createAndInitKynmar(Device, Address.c_str()));
	EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(1));
	EXPECT_EQ(Device, nullptr);
	EXPECT_EQ(LastError(), "No Kynmar answered at " + Address + ": connection refused");
}

TEST(KynmarManagerTest, AddressesThatAreNotIPv4AreRefused)
{
	struct FCase
	{
		const char* Address;
		const char* Message;
	};
	const FCase Cases[] = {
		{nullptr, "No address given"},
		{"", "No address given"},
		{"kynmar.local", "\"kynmar.local\" is not an IPv4 address"},
		{"10.0.0", "\"10.0.0\" is not an IPv4 address"},
		{"10.0.0.256", "\"10.0.0.256\" is not an IPv4 address"},
	};
	for (const FCase& Case : Cases)
	{
		NorvoKynmar* Device = nullptr;
		EXPECT_FALSE(NorvoKynmarManager::instance()->createAndInitKynmar(Device, Case.Address));
		EXPECT_EQ(LastError(), Case.Message);
	}
}

TEST(KynmarManagerTest, OneAddressCreatedFromTwoThreadsGivesOneDevice)
{
	const std::string Address = MakeRandomLoopbackAddress();
	norvo::sim::KynmarSimulator Simulator;
	ASSERT_TRUE(Simulator.start(Address));

	NorvoKynmar* Devices[2] = {nullptr, nullptr};
	bool bCreated[2] = {false, false};
	std::atomic<int> Ready{0};
	auto Create = [&](int Index)
	{
		++Ready;
		while (Ready < 2)
		{
			std::this_thread::yield();
		}
		bCreated[Index] = NorvoKynmarManager::instance()->createAndInitKynmar(Devices[Index], Address.c_str());
	};
	std::thread First(Create, 0);
	std::thread Second(Create, 1);
	First.join();
	Second.join();

	ASSERT_TRUE(bCreated[0] && bCreated[1]);
	EXPECT_EQ(Devices[0], Devices[1]);
	ASSERT_TRUE(IsListed(Devices[0]));
	int Listed = 0;
	for (int Index = 0; Index < NorvoKynmarManager::instance()->getKynmarCount(); ++Index)
	{
		Listed += NorvoKynmarManager::instance()->getKynmarAtIndex(Index) == Devices[0] ? 1 : 0;
	}
	EXPECT_EQ(Listed, 1);
	EXPECT_EQ(NorvoKynmarManager::instance()->getKynmarAtIndex(-1), nullptr);
	EXPECT_EQ(NorvoKynmarManager::instance()->getKynmarAtIndex(NorvoKynmarManager::instance()->getKynmarCount()), nullptr);
}

TEST(KynmarDiscoveryTest, FindsTheAddressesWhereAKynmarAnswers)
{
	const std::string FirstAddress = MakeRandomLoopbackAddress();
	const std::string SecondAddress = MakeRandomLoopbackAddress();
	const std::string EmptyAddress = MakeRandomLoopbackAddress();
	norvo::sim::KynmarSimulator First("KYN-A");
	norvo::sim::KynmarSimulator Second("KYN-B");
	ASSERT_TRUE(First.start(FirstAddress));
	ASSERT_TRUE(Second.start(SecondAddress));
	NorvoKynmarManager* Manager = NorvoKynmarManager::instance();
	NorvoKynmar* Created = nullptr;
	ASSERT_TRUE(Manager->createAndInitKynmar(Created, SecondAddress.c_str()));

	norvo::NorvoList Addresses;
	Addresses.add((FirstAddress + "," + EmptyAddress).c_str());
	Addresses.add(SecondAddress.c_str());
	ASSERT_TRUE(Manager->setDiscoveryAddresses(Addresses));
	NorvoTest::FResultLog Results;
	ASSERT_TRUE(Manager->discover([&Results](bool bSuccess, const char* Message) { Results.Add(bSuccess, Message); }));
	ASSERT_TRUE(Results.WaitFor(1, 5000));
	ASSERT_TRUE(Results.Get()[0].bSuccess) << Results.Get()[0].Message;
	EXPECT_NE(Results.Get()[0].Thread, std::this_thread::get_id());

	std::vector<std::string> HardwareIds;
	for (int Index = 0; Index < Manager->getKynmarCount(); ++Index)
	{
		HardwareIds.push_back(ReadText(Manager->getKynmarAtIndex(Index), &NorvoKynmar::getHardwareId, 16));
	}
	EXPECT_EQ(std::count(HardwareIds.begin(), HardwareIds.end(), "KYN-A"), 1);
	EXPECT_EQ(std::count(HardwareIds.begin(), HardwareIds.end(), "KYN-B"), 1) << "a device found again is the device created before";
	EXPECT_TRUE(IsListed(Created));

	// A discovery that finds nothing empties what discovery found; created devices stay.
	ASSERT_TRUE(Manager->setDiscoveryAddresses(norvo::NorvoList()));
	ASSERT_TRUE(Manager->discover([&Results](bool bSuccess, const char* Message) { Results.Add(bSuccess, Message); }));
	ASSERT_TRUE(Results.WaitFor(2, 5000));
	EXPECT_TRUE(Results.Get()[1].bSuccess);
	EXPECT_TRUE(IsListed(Created));
	for (int Index = 0; Index < Manager->getKynmarCount(); ++Index)
	{
		EXPECT_NE(ReadText(Manager->getKynmarAtIndex(Index), &NorvoKynmar::getHardwareId, 16), "KYN-A");
	}
}

TEST(KynmarDiscoveryTest, StopFlagAbandonsARunningDiscoveryAndASecondOneIsRefused)
{
	const std::string SilentAddress = MakeRandomLoopbackAddress();
	const std::string LiveAddress = MakeRandomLoopbackAddress();
	norvo::sim::KynmarSimulator Silent("KYN-SILENT");
	norvo::sim::KynmarSimulator Live("KYN-LIVE");
	ASSERT_TRUE(Silent.start(SilentAddress));
	ASSERT_TRUE(Live.start(LiveAddress));
	Silent.setAnswering(false);

	NorvoKynmarManager* Manager = NorvoKynmarManager::instance();
	norvo::NorvoList Addresses;
	Addresses.add(SilentAddress.c_str());
	Addresses.add(LiveAddress.c_str());
	ASSERT_TRUE(Manager->setDiscoveryAddresses(Addresses));
	NorvoTest::FResultLog Results;
	ASSERT_TRUE(Manager->discover([&Results](bool bSuccess, const char* Message) { Results.Add(bSuccess, Message); }));
	ASSERT_TRUE(Silent.waitForRequests(1, 2000));

	NorvoTest::FResultLog Refused;
	EXPECT_FALSE(Manager->discover([&Refused](bool bSuccess, const char* Message) { Refused.Add(bSuccess, Message); }));
	ASSERT_EQ(Refused.Get().size(), 1u);
	EXPECT_FALSE(Refused.Get()[0].bSuccess);
	EXPECT_EQ(Refused.Get()[0].Message, "A Kynmar discovery is already running");

	Manager->stopDiscovery = true;
	ASSERT_TRUE(NorvoTest::WaitUntil([&] { return !Manager->isDiscovering(); }, 3000));
	EXPECT_TRUE(Results.Get().empty()) << "an abandoned discovery reports nothing";
	for (int Index = 0; Index < Manager->getKynmarCount(); ++Index)
	{
		EXPECT_NE(ReadText(Manager->getKynmarAtIndex(Index), &NorvoKynmar::getHardwareId, 16), "KYN-LIVE");
	}

	// The next discovery clears the flag and runs to its end.
	Silent.setAnswering(true);
	ASSERT_TRUE(Manager->discover([&Results](bool bSuccess, const char* Message) { Results.Add(bSuccess, Message); }));
	ASSERT_TRUE(Results.WaitFor(1, 5000));
	EXPECT_TRUE(Results.Get()[0].bSuccess);
}

TEST(KynmarDiscoveryTest, DiscoveryAddressesMustBeIPv4)
{
	norvo::NorvoList Addresses;
	Addresses.add("10.0.0.1,kynmar.local");
	EXPECT_FALSE(NorvoKynmarManager::instance()->setDiscoveryAddresses(Addresses));
	EXPECT_EQ(LastError(), "The discovery address \"kynmar.local\" is not an IPv4 address");
}
