// Built as the plugin's modules are on Linux: linked to the maker's libraries, with undefined symbols refused. The test
// loads it as the engine loads a module, before the libraries are in the process: they come with it.
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionAPI.h"

#include <string>

namespace
{
class FProbeDelegate : public norvo::NorvoVirtualProductionServerDelegate
{
public:
	void play() override {}
	void stop() override {}
	void startRecord() override {}
	void stopRecord() override {}
	void selectCamera(int) override {}
	void selectLevel(int) override {}
	void triggerAnimation(char) override {}
	void triggerCustom(uint8_t) override {}
	void triggerCustomEight(uint64_t) override {}
	void triggerCustomInt(int) override {}
	norvo::Timecode getTimecode() override { return norvo::Timecode(1, 2, 3, 4, norvo::FrameRate(25.0f)); }
	bool getIpAddresses(norvo::NorvoString& IpAddresses) override
	{
		IpAddresses = "10.0.0.2";
		return true;
	}
};

std::string Result;

const char* Fail(const std::string& Reason)
{
	Result = Reason;
	return Result.c_str();
}
}

extern "C" __attribute__((visibility("default"))) const char* NorvoProbeRun(const char* KynmarAddress)
{
	norvo::NorvoString Version(256);
	if (!norvo::Utils::GetVersion(Version) || std::string(Version.c_str()).empty())
	{
		return Fail("GetVersion failed");
	}

	norvo::NorvoList Addresses;
	Addresses.add(norvo::NorvoString("10.0.0.2"));
	norvo::NorvoString Copied(Version);
	Copied = Version;
	if (std::string(Copied.c_str()) != Version.c_str())
	{
		return Fail("NorvoString lost its text");
	}

	norvo::Timecode Timecode{norvo::FrameRate()};
	Timecode.fromString(norvo::NorvoString("01:02:03;04"));
	if (Timecode.getHours() != 1 || Timecode.getFrames() != 4 || Timecode.getRate().isDropFrame())
	{
		return Fail("Timecode did not parse");
	}

	norvo::NorvoHardware::NorvoKynmarManager* Manager = norvo::NorvoHardware::NorvoKynmarManager::instance();
	norvo::NorvoHardware::NorvoKynmar* Device = nullptr;
	if (!Manager->createAndInitKynmar(Device, KynmarAddress))
	{
		norvo::NorvoString Error(4096);
		Manager->getLastErrorMessage(Error);
		return Fail(std::string("createAndInitKynmar: ") + Error.c_str());
	}
	norvo::NorvoString HardwareId(16);
	norvo::NorvoString Lenses(4096);
	if (!Device->getHardwareId(HardwareId) || !Device->getAvailableLensFilenames(Lenses) || Device->getStatus() < 0
		|| !Device->setTcOffset(5) || Device->getTcOffset() != 5 || Device->getUpdatesCompleted() == 0 || !Device->update()
		|| !Device->setJam(true) || !Device->autoConfigureNetwork("10.0.0.9", 14000))
	{
		return Fail("the device did not answer");
	}
	if (Manager->getKynmarCount() < 1 || Manager->getKynmarAtIndex(0) == nullptr)
	{
		return Fail("the device list is empty");
	}
	Manager->stopDiscovery = true;

	static FProbeDelegate Delegate;
	norvo::NorvoVirtualProductionServer* Server = norvo::NorvoVirtualProductionServer::instance();
	if (Server->broadcastPlay())
	{
		return Fail("a server that was never started broadcast");
	}

	norvo::Video::RecorderManager* Recorders = norvo::Video::RecorderManager::instance();
	bool bRecordFailed = false;
	Recorders->recordAll("Clip", [&bRecordFailed](bool bSuccess, const char*) { bRecordFailed = !bSuccess; });
	if (!bRecordFailed)
	{
		return Fail("recording without recorders did not fail");
	}
	Recorders->disconnectAll();
	norvo::Video::CameraManager::instance()->stopRecord();
	norvo::Video::KeyerManager::instance()->disconnectAll();
	(void)Delegate.getTimecode();
	return Fail("");
}
