#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "LiveLinkNorvoTypes.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "NorvoKynmarTrackingFrame.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoLiveLinkUDPSource.h"
#include "NorvoTimeSynchronizationSource.h"
#include "TestHostProcess.h"
#include "TestUdpReceiver.h"
#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

TEST(NorvoKynmarTrackingFrame, ReadsWholeFramesAndRefusesTheRestLeavingTheFrameAsItWas)
{
	const FString Good = TEXT("KYNMAR-TRACKING 1 KYN-0001 2 10:20:30:24 12.5 -3 1.5e2 10 -20 30 1 1800 1850");
	struct FCase
	{
		const char* Name;
		FString Text;
		bool bReads;
	};
	const FCase Cases[] = {
		{"good frame with its newline", Good + TEXT("\n"), true},
		{"good frame without a newline", Good, true},
		{"empty", TEXT(""), false},
		{"truncated after the location", TEXT("KYNMAR-TRACKING 1 KYN-0001 2 10:20:30:24 12.5 -3 1.5e2"), false},
		{"a field too many", Good + TEXT(" 7"), false},
		{"two spaces leave a field empty", Good.Replace(TEXT(" 1 KYN"), TEXT(" 1  KYN")), false},
		{"another version", Good.Replace(TEXT("TRACKING 1 "), TEXT("TRACKING 2 ")), false},
		{"NaN in the location", Good.Replace(TEXT("12.5"), TEXT("nan")), false},
		{"infinity by size", Good.Replace(TEXT("12.5"), TEXT("1e39")), false},
		{"a number with trailing text", Good.Replace(TEXT("12.5"), TEXT("12.5x")), false},
		{"status outside 0 to 15", Good.Replace(TEXT("KYN-0001 2 "), TEXT("KYN-0001 16 ")), false},
		{"hour 24", Good.Replace(TEXT("10:20:30:24"), TEXT("24:00:00:00")), false},
		{"a timecode of three fields", Good.Replace(TEXT("10:20:30:24"), TEXT("10:20:30")), false},
		{"lens flag 2", Good.Replace(TEXT(" 1 1800"), TEXT(" 2 1800")), false},
		{"zero focal length", Good.Replace(TEXT("1800 1850"), TEXT("0 1850")), false},
		{"a control byte", Good.Replace(TEXT("KYN-0001"), TEXT("KYN\t0001")), false},
		{"two lines", Good + TEXT("\n") + Good + TEXT("\n"), false},
		{"longer than a frame", Good + FString::ChrN(1100, TEXT('0')), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTCHARToUTF8 Bytes(*Case.Text);
		FNorvoKynmarTrackingFrame Frame;
		Frame.HardwareId = TEXT("Before");
		FString Error;
		EXPECT_EQ(FNorvoKynmarTrackingFrame::Parse(reinterpret_cast<const uint8*>(Bytes.Get()), Bytes.Length(), Frame, Error), Case.bReads) << *Error;
		if (!Case.bReads)
		{
			EXPECT_FALSE(Error.IsEmpty());
			EXPECT_EQ(Frame.HardwareId, TEXT("Before"));
			continue;
		}
		EXPECT_EQ(Frame.HardwareId, TEXT("KYN-0001"));
		EXPECT_EQ(Frame.Frame.TrackingStatus, ENorvoTrackingStatus::OpticalGood);
		EXPECT_EQ(Frame.Timecode, FTimecode(10, 20, 30, 24, false));
		EXPECT_TRUE(Frame.Frame.Transform.GetLocation().Equals(FVector(12.5f, -3.0f, 150.0f)));
		EXPECT_TRUE(Frame.Frame.Transform.Rotator().Equals(FRotator(10.0f, -20.0f, 30.0f), 0.01f));
		EXPECT_TRUE(Frame.Frame.bHasLensData);
		EXPECT_EQ(Frame.Frame.FxVirtualCam, 1800.0f);
		EXPECT_EQ(Frame.Frame.FxDistorted, 1850.0f);
	}
	FNorvoKynmarTrackingFrame Frame;
	FString Error;
	EXPECT_FALSE(FNorvoKynmarTrackingFrame::Parse(nullptr, 10, Frame, Error));
}

namespace
{
	/** A free UDP port of 127.0.0.1: the source binds the port a subject names, and 0 names none. */
	int32 FindFreeUdpPort()
	{
		FTestUdpReceiver Probe;
		return Probe.Port();
	}

	/** Sends Bytes to the port of 127.0.0.1 from FromAddress (a loopback address), as a device there would. */
	void SendDatagram(int32 Port, const std::string& Bytes, const std::string& FromAddress = "127.0.0.1")
	{
		const int Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		ASSERT_GE(Socket, 0);
		sockaddr_in From {};
		From.sin_family = AF_INET;
		ASSERT_EQ(inet_pton(AF_INET, FromAddress.c_str(), &From.sin_addr), 1);
		ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&From), sizeof(From)), 0) << FromAddress;
		sockaddr_in Address {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Address.sin_port = htons((uint16_t)Port);
		EXPECT_EQ(sendto(Socket, Bytes.data(), Bytes.size(), 0, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), (ssize_t)Bytes.size());
		close(Socket);
	}

	/** Updates Source until Condition holds, for at most ten seconds. */
	bool UpdateUntil(FNorvoLiveLinkUDPSource& Source, const TFunction<bool()>& Condition)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (!Condition() && std::chrono::steady_clock::now() < Deadline)
		{
			Source.Update();
		}
		return Condition();
	}

	/** A good tracking frame of Kynmar HardwareId with the camera at height Z. */
	std::string MakeFrame(const std::string& HardwareId, int Z)
	{
		return "KYNMAR-TRACKING 1 " + HardwareId + " 13 01:02:03:04 10 20 " + std::to_string(Z) + " 0 0 0 1 1700 1750\n";
	}

	/** Count addresses of one random 127.a.b.0/24, all different, for as many senders. */
	std::vector<std::string> MakeLoopbackSenders(int Count)
	{
		const std::string Network = FTestHostProcess::MakeLoopbackAddress();
		const std::string Prefix = Network.substr(0, Network.rfind('.') + 1);
		std::vector<std::string> Senders;
		for (int Index = 1; Index <= Count; ++Index)
		{
			Senders.push_back(Prefix + std::to_string(Index));
		}
		return Senders;
	}

	/** The LiveLink client with a Norvo UDP source receiving on 127.0.0.1, and the subjects a test adds to it. */
	class NorvoLiveLinkUDPSource : public ::testing::Test
	{
	protected:
		ILiveLinkClient* Client = nullptr;
		TSharedPtr<FNorvoLiveLinkUDPSource> Source;
		FGuid SourceGuid;
		FLogCapture Log;

		void SetUp() override
		{
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			Client = &IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Source = MakeShared<FNorvoLiveLinkUDPSource>();
			SourceGuid = Client->AddSource(Source);
			UNorvoLiveLinkUDPSourceSettings* SourceSettings = Cast<UNorvoLiveLinkUDPSourceSettings>(Client->GetSourceSettings(SourceGuid));
			ASSERT_NE(SourceSettings, nullptr);
			SourceSettings->IpAddress = TEXT("127.0.0.1");
		}

		void TearDown() override
		{
			if (Client)
			{
				Client->RemoveSource(SourceGuid);
			}
			FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
		}

		/** Adds a UDP subject of Kynmar HardwareId on a free port, receiving once the source has updated; null on failure. */
		UNorvoUDPSubjectSettings* AddSubject(const TCHAR* Name, const TCHAR* HardwareId)
		{
			if (!Source->AddSubject(Name, UNorvoUDPSubjectSettings::StaticClass()))
			{
				return nullptr;
			}
			UNorvoUDPSubjectSettings* Subject = Cast<UNorvoUDPSubjectSettings>(Source->GetSubjectSettings(Name));
			if (Subject)
			{
				Subject->HardwareId = HardwareId;
				Subject->Port = FindFreeUdpPort();
				Source->Update();
				EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Receiving Kynmar frames for subject %s on 127.0.0.1:%d"), Name, Subject->Port))) << *Log.Dump();
			}
			return Subject;
		}

		/** The camera height of the subject's latest frame; -1 when it has none. */
		float HeightOf(const TCHAR* Name) const
		{
			FLiveLinkSubjectFrameData Evaluated;
			const FLiveLinkNorvoFrameData* Frame = Client->EvaluateFrame_AnyThread(FName(Name), UNorvoLiveLinkRole::StaticClass(), Evaluated) ? Evaluated.FrameData.Cast<FLiveLinkNorvoFrameData>() : nullptr;
			return Frame ? Frame->Transform.GetLocation().Z : -1.0f;
		}

		/** Warnings that a datagram was dropped for being from Sender, not from the sender the subject takes frames from. */
		int32 WarningsNaming(const std::string& Sender) const
		{
			return Log.Count(FString::Printf(TEXT("Dropped a datagram from %s for subject"), UTF8_TO_TCHAR(Sender.c_str())), NAME_None, ELogVerbosity::Warning);
		}
	};
}

TEST_F(NorvoLiveLinkUDPSource, TakesOnlyItsDevicesFramesFromItsAddressAndOffersTheirSpanForSynchronization)
{
	UNorvoUDPSubjectSettings* Subject = AddSubject(TEXT("Kynmar1"), TEXT("KYN-0001"));
	ASSERT_NE(Subject, nullptr);

	// The stage's timecode runs at 25 frames a second.
	FApp::SetCurrentFrameTime(FQualifiedFrameTime(FTimecode(1, 0, 0, 0, false), FFrameRate(25, 1)));

	// Before the engine knows where the subject's Kynmar is, its frames come from the first address that sends them;
	// the device list then finds the Kynmar there, which changes nothing.
	SendDatagram(Subject->Port, "KYNMAR-TRACKING 1 KYN-0001 13 01:02:03:03 10 20 30 0 0 0 1 1700 1750\n");
	EXPECT_TRUE(UpdateUntil(*Source, [this]() { return Source->GetFramesReceived() >= 1; })) << *Log.Dump();
	EXPECT_TRUE(Log.Contains(TEXT("Subject Kynmar1 takes the frames of Kynmar KYN-0001 from 127.0.0.1, the first address to send them"), NAME_None, ELogVerbosity::Log)) << *Log.Dump();

	// Its own device's frame first, then one from another address that writes the same hardware id, and one of another
	// device: were either taken, it would be the newest.
	Subject->DeviceAddress = TEXT("127.0.0.1");
	const std::string Spoofer = FTestHostProcess::MakeLoopbackAddress();
	SendDatagram(Subject->Port, "KYNMAR-TRACKING 1 kyn-0001 13 01:02:03:04 10 20 30 0 0 0 1 1700 1750\n");
	SendDatagram(Subject->Port, "KYNMAR-TRACKING 1 KYN-0001 0 01:02:03:05 99 99 99 0 0 0 0 1920 1920\n", Spoofer);
	SendDatagram(Subject->Port, "KYNMAR-TRACKING 1 KYN-0002 2 01:02:03:05 99 99 99 0 0 0 0 1920 1920\n");
	EXPECT_TRUE(UpdateUntil(*Source, [this]()
	{
		return Source->GetFramesReceived() >= 2 && Log.Contains(TEXT("which is at 127.0.0.1")) && Log.Contains(TEXT("it comes from Kynmar KYN-0002"));
	})) << *Log.Dump();
	EXPECT_EQ(WarningsNaming(Spoofer), 1) << *Log.Dump();
	EXPECT_TRUE(Log.Contains(TEXT("it comes from Kynmar KYN-0002, the subject's is KYN-0001"), NAME_None, ELogVerbosity::Warning)) << *Log.Dump();
	EXPECT_FALSE(Log.Contains(TEXT("no longer from"))) << *Log.Dump();
	EXPECT_EQ(Source->GetFramesReceived(), 2);
	EXPECT_EQ(Subject->TrackingStatus, TEXT("OpticalGoodLocked"));

	FLiveLinkSubjectFrameData Evaluated;
	ASSERT_TRUE(Client->EvaluateFrame_AnyThread(FName(TEXT("Kynmar1")), UNorvoLiveLinkRole::StaticClass(), Evaluated));
	const FLiveLinkNorvoFrameData* Received = Evaluated.FrameData.Cast<FLiveLinkNorvoFrameData>();
	ASSERT_NE(Received, nullptr);
	EXPECT_EQ(Received->Transform.GetLocation(), FVector(10.0f, 20.0f, 30.0f));
	EXPECT_EQ(Received->FxVirtualCam, 1700.0f);
	EXPECT_EQ(Received->MetaData.SceneTime.Rate, FFrameRate(25, 1));
	EXPECT_EQ(Received->MetaData.SceneTime.Time.GetFrame().Value, FTimecode(1, 2, 3, 4, false).ToFrameNumber(FFrameRate(25, 1)).Value);

	// While a synchronizer pre-rolls the engine withholds its timecode: the frames keep the stage's rate, and the
	// subject offers the synchronizer the span of the frames LiveLink buffers.
	FApp::InvalidateCurrentFrameTime();
	SendDatagram(Subject->Port, "KYNMAR-TRACKING 1 KYN-0001 13 01:02:03:06 10 20 30 0 0 0 1 1700 1750\n");
	ASSERT_TRUE(UpdateUntil(*Source, [this]() { return Source->GetFramesReceived() >= 3; }));
	ASSERT_EQ(Source->GetFramesReceived(), 3);
	UNorvoTimeSynchronizationSource* TimeSource = NewObject<UNorvoTimeSynchronizationSource>(GetTransientPackage());
	TimeSource->SubjectName = FName(TEXT("Kynmar1"));
	EXPECT_TRUE(TimeSource->IsReady());
	EXPECT_EQ(TimeSource->GetFrameRate(), FFrameRate(25, 1));
	EXPECT_EQ(TimeSource->GetOldestSampleTime().GetFrame().Value, FTimecode(1, 2, 3, 3, false).ToFrameNumber(FFrameRate(25, 1)).Value);
	EXPECT_EQ(TimeSource->GetNewestSampleTime().GetFrame().Value, FTimecode(1, 2, 3, 6, false).ToFrameNumber(FFrameRate(25, 1)).Value);
	TimeSource->SubjectName = FName(TEXT("Unknown subject"));
	EXPECT_FALSE(TimeSource->IsReady());
}

// Any sender can write the subject's hardware id into a frame: before the engine knows its Kynmar's address, the
// subject keeps to the first sender of frames with its hardware id, names each other sender once, and gives way to
// the address the engine then learns.
TEST_F(NorvoLiveLinkUDPSource, KeepsToTheFirstSenderOfItsKynmarsFramesUntilTheKynmarsAddressIsKnown)
{
	UNorvoUDPSubjectSettings* Subject = AddSubject(TEXT("Kynmar1"), TEXT("KYN-0001"));
	ASSERT_NE(Subject, nullptr);
	const std::vector<std::string> Senders = MakeLoopbackSenders(24);
	const std::string& Device = Senders[0];
	const std::string& Spoofer = Senders[1];
	const std::string& Known = Senders[2];

	// A frame of another Kynmar is dropped and does not make its sender the subject's.
	SendDatagram(Subject->Port, MakeFrame("KYN-0002", 97), Spoofer);
	EXPECT_TRUE(UpdateUntil(*Source, [this]() { return Log.Contains(TEXT("it comes from Kynmar KYN-0002, the subject's is KYN-0001"), NAME_None, ELogVerbosity::Warning); })) << *Log.Dump();
	EXPECT_EQ(Source->GetFramesReceived(), 0);

	// The first sender of the subject's frames is kept to; another that sends them after it is dropped, named once.
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 10), Device);
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 99), Spoofer);
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 98), Spoofer);
	EXPECT_TRUE(UpdateUntil(*Source, [&]() { return Source->GetFramesReceived() >= 1 && WarningsNaming(Spoofer) >= 1; })) << *Log.Dump();
	EXPECT_EQ(HeightOf(TEXT("Kynmar1")), 10.0f);
	EXPECT_EQ(WarningsNaming(Spoofer), 1) << *Log.Dump();
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("the first sender of the subject's Kynmar's frames, which it keeps to: %s"), UTF8_TO_TCHAR(Device.c_str())))) << *Log.Dump();
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("takes the frames of Kynmar KYN-0001 from %s"), UTF8_TO_TCHAR(Device.c_str())), NAME_None, ELogVerbosity::Log)) << *Log.Dump();

	// The kept sender's frames of another Kynmar are still dropped (a fourth sender's warning marks that all were read).
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 11), Device);
	SendDatagram(Subject->Port, MakeFrame("KYN-0002", 96), Device);
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 95), Senders[3]);
	EXPECT_TRUE(UpdateUntil(*Source, [&]() { return Source->GetFramesReceived() >= 2 && WarningsNaming(Senders[3]) >= 1; })) << *Log.Dump();
	EXPECT_EQ(HeightOf(TEXT("Kynmar1")), 11.0f);

	// Once the engine knows where the Kynmar is, that address wins over the one kept to, and says so.
	Subject->DeviceAddress = UTF8_TO_TCHAR(Known.c_str());
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 20), Known);
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 12), Device);
	EXPECT_TRUE(UpdateUntil(*Source, [&]() { return Source->GetFramesReceived() >= 3 && WarningsNaming(Device) >= 1; })) << *Log.Dump();
	EXPECT_EQ(HeightOf(TEXT("Kynmar1")), 20.0f);
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("the subject's Kynmar, which is at %s"), UTF8_TO_TCHAR(Known.c_str())), NAME_None, ELogVerbosity::Warning)) << *Log.Dump();
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Subject Kynmar1 takes its frames from %s, where the engine knows its Kynmar KYN-0001 to be, no longer from %s"),
		UTF8_TO_TCHAR(Known.c_str()), UTF8_TO_TCHAR(Device.c_str())), NAME_None, ELogVerbosity::Warning)) << *Log.Dump();

	// Ever new senders are named up to a bound, not each of them: the log is not flooded.
	for (size_t Index = 3; Index < Senders.size(); ++Index)
	{
		SendDatagram(Subject->Port, MakeFrame("KYN-0001", 90), Senders[Index]);
	}
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 21), Known);
	EXPECT_TRUE(UpdateUntil(*Source, [this]() { return HeightOf(TEXT("Kynmar1")) == 21.0f; })) << *Log.Dump();
	const int32 Named = Log.Count(FString::Printf(TEXT("the subject's Kynmar, which is at %s"), UTF8_TO_TCHAR(Known.c_str())), NAME_None, ELogVerbosity::Warning);
	EXPECT_EQ(Named, 16) << *Log.Dump();
	EXPECT_EQ(Log.Count(TEXT("those after it are dropped without a word")), 1) << *Log.Dump();
}

TEST_F(NorvoLiveLinkUDPSource, ANewHardwareIdEndsTheSenderKeptToForTheOldOne)
{
	UNorvoUDPSubjectSettings* Subject = AddSubject(TEXT("Kynmar1"), TEXT("KYN-0001"));
	ASSERT_NE(Subject, nullptr);
	const std::vector<std::string> Senders = MakeLoopbackSenders(2);
	SendDatagram(Subject->Port, MakeFrame("KYN-0001", 10), Senders[0]);
	ASSERT_TRUE(UpdateUntil(*Source, [this]() { return Source->GetFramesReceived() >= 1; })) << *Log.Dump();

	// The operator gives the subject another Kynmar: its frames come from wherever that one sends them.
	Subject->HardwareId = TEXT("KYN-0002");
	SendDatagram(Subject->Port, MakeFrame("KYN-0002", 20), Senders[1]);
	EXPECT_TRUE(UpdateUntil(*Source, [this]() { return Source->GetFramesReceived() >= 2; })) << *Log.Dump();
	EXPECT_EQ(HeightOf(TEXT("Kynmar1")), 20.0f);
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Subject Kynmar1 no longer takes frames from %s, which sent those of Kynmar KYN-0001: its Kynmar is now KYN-0002"),
		UTF8_TO_TCHAR(Senders[0].c_str())))) << *Log.Dump();
}

// A subject that cannot tell its Kynmar's frames from others takes none, and says why once.
TEST_F(NorvoLiveLinkUDPSource, ASubjectThatCannotTellItsKynmarsFramesTakesNone)
{
	struct FCase
	{
		const TCHAR* Subject;
		const TCHAR* HardwareId;
		const TCHAR* DeviceAddress;
		const TCHAR* Reason;
	};
	const FCase Cases[] = {
		{TEXT("NoHardwareId"), TEXT("Unknown"), TEXT(""), TEXT("the subject names no Kynmar's hardware id and no Kynmar's address is known for it")},
		{TEXT("AddressOfThreeParts"), TEXT("KYN-0001"), TEXT("127.0.0"), TEXT("the address of its Kynmar, \"127.0.0\", is not an IPv4 address")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Subject));
		UNorvoUDPSubjectSettings* Subject = AddSubject(Case.Subject, Case.HardwareId);
		ASSERT_NE(Subject, nullptr);
		Subject->DeviceAddress = Case.DeviceAddress;
		const int32 Before = Source->GetFramesReceived();
		SendDatagram(Subject->Port, MakeFrame("KYN-0001", 10));
		SendDatagram(Subject->Port, MakeFrame("KYN-0001", 11));
		const FString Warning = FString::Printf(TEXT("for subject %s: %s"), Case.Subject, Case.Reason);
		EXPECT_TRUE(UpdateUntil(*Source, [&]() { return Log.Contains(Warning, NAME_None, ELogVerbosity::Warning); })) << *Log.Dump();
		// Whatever is left to read is read: still nothing taken.
		Source->Update();
		EXPECT_EQ(Source->GetFramesReceived(), Before);
		EXPECT_EQ(Log.Count(Warning), 1) << *Log.Dump();
		EXPECT_EQ(HeightOf(Case.Subject), -1.0f);
	}
}
