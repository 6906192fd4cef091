#include "NorvoLiveLinkUDPSource.h"

#include "Common/UdpSocketBuilder.h"
#include "ILiveLinkClient.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Misc/App.h"
#include "NorvoKynmarTrackingFrame.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoTrackingLog.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

#define LOCTEXT_NAMESPACE "NorvoLiveLinkUDPSource"

namespace NorvoLiveLinkUDPSource
{
	/** At most this many datagrams are read per subject and frame, so a flood cannot hold up the game thread. */
	constexpr int32 MaxDatagramsPerFrame = 64;
	constexpr int32 MaxDatagramSize = 2048;
}

FNorvoLiveLinkUDPSource::FNorvoLiveLinkUDPSource()
	: FNorvoLiveLinkSource(UNorvoLiveLinkUDPSourceSettings::StaticClass(), LOCTEXT("MachineName", "Kynmars over UDP"))
{
}

FNorvoLiveLinkUDPSource::~FNorvoLiveLinkUDPSource()
{
	CloseSockets();
}

void FNorvoLiveLinkUDPSource::InitializeSettings(ULiveLinkSourceSettings* Settings)
{
	SourceSettings = Cast<UNorvoLiveLinkUDPSourceSettings>(Settings);
}

bool FNorvoLiveLinkUDPSource::RequestSourceShutdown()
{
	CloseSockets();
	return FNorvoLiveLinkSource::RequestSourceShutdown();
}

FText FNorvoLiveLinkUDPSource::GetSourceStatus() const
{
	if (!GetClient())
	{
		return LOCTEXT("Stopped", "Stopped");
	}
	return FramesReceived > 0 ? LOCTEXT("Receiving", "Receiving") : LOCTEXT("Waiting", "Waiting for frames");
}

FString FNorvoLiveLinkUDPSource::GetBindAddress() const
{
	const UNorvoLiveLinkUDPSourceSettings* Settings = SourceSettings.Get();
	const FString Configured = Settings ? Settings->IpAddress : FString(TEXT("0.0.0.0"));
	if (!Configured.IsEmpty() && Configured != TEXT("0.0.0.0"))
	{
		return Configured;
	}
	// Every interface, unless the engine was given an address of its own: several engines on one machine then each
	// receive their own devices' frames on the same port.
	ISocketSubsystem* SocketSubsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	return SocketSubsystem ? SocketSubsystem->GetLocalBindAddr(*GLog)->ToString(false) : FString(TEXT("0.0.0.0"));
}

void FNorvoLiveLinkUDPSource::UpdateSockets()
{
	ILiveLinkClient* LiveLinkClient = GetClient();
	TArray<FSubjectSocket> Wanted;
	const FString BindAddress = GetBindAddress();
	for (const FLiveLinkSubjectKey& Key : LiveLinkClient->GetSubjects(true, false))
	{
		if (Key.Source != GetSourceGuid())
		{
			continue;
		}
		if (const UNorvoUDPSubjectSettings* Settings = Cast<UNorvoUDPSubjectSettings>(LiveLinkClient->GetSubjectSettings(Key)))
		{
			FSubjectSocket& Subject = Wanted.AddDefaulted_GetRef();
			Subject.SubjectName = Key.SubjectName;
			Subject.Address = BindAddress;
			Subject.Port = Settings->Port;
		}
	}

	for (FSubjectSocket& Subject : Wanted)
	{
		const int32 Existing = Subjects.IndexOfByPredicate([&Subject](const FSubjectSocket& Open)
		{
			return Open.SubjectName == Subject.SubjectName && Open.Port == Subject.Port && Open.Address == Subject.Address;
		});
		if (Existing != INDEX_NONE)
		{
			Swap(Subject, Subjects[Existing]);
			continue;
		}
		FIPv4Address Address;
		if (Subject.Port < 1 || Subject.Port > 65535 || !FIPv4Address::Parse(Subject.Address, Address))
		{
			UE_LOG(LogNorvoTracking, Warning, TEXT("Kynmar frames for subject %s cannot be received on %s:%d: not an IPv4 address and port"), *Subject.SubjectName.ToString(), *Subject.Address, Subject.Port);
			continue;
		}
		Subject.Socket = FUdpSocketBuilder(TEXT("NorvoKynmarFrames")).AsNonBlocking().BoundToEndpoint(FIPv4Endpoint(Address, (uint16)Subject.Port)).WithReceiveBufferSize(256 * 1024);
		if (!Subject.Socket)
		{
			UE_LOG(LogNorvoTracking, Warning, TEXT("Kynmar frames for subject %s cannot be received on %s:%d: the port is taken or the address is not this machine's"), *Subject.SubjectName.ToString(), *Subject.Address, Subject.Port);
			continue;
		}
		UE_LOG(LogNorvoTracking, Log, TEXT("Receiving Kynmar frames for subject %s on %s:%d"), *Subject.SubjectName.ToString(), *Subject.Address, Subject.Port);
	}
	// What is left in Subjects lost its subject or changed its address or port.
	CloseSockets();
	Subjects = MoveTemp(Wanted);
}

bool FNorvoLiveLinkUDPSource::FindSender(FSubjectSocket& Subject, const FString& HardwareId, bool bDeviceKnown, const FIPv4Address& DeviceAddress, FIPv4Address& OutSender)
{
	if (!Subject.LatchedHardwareId.IsEmpty())
	{
		if (bDeviceKnown && DeviceAddress.Value != Subject.LatchedSender)
		{
			UE_LOG(LogNorvoTracking, Warning, TEXT("Subject %s takes its frames from %s, where the engine knows its Kynmar %s to be, no longer from %s, which sent them until now"),
				*Subject.SubjectName.ToString(), *DeviceAddress.ToString(), *HardwareId, *FIPv4Address(Subject.LatchedSender).ToString());
			Subject.LatchedHardwareId.Reset();
		}
		else if (bDeviceKnown)
		{
			// The device list found the Kynmar where its frames came from: from now on its address is the one.
			Subject.LatchedHardwareId.Reset();
		}
		else if (!Subject.LatchedHardwareId.Equals(HardwareId, ESearchCase::IgnoreCase))
		{
			UE_LOG(LogNorvoTracking, Log, TEXT("Subject %s no longer takes frames from %s, which sent those of Kynmar %s: its Kynmar is now %s"),
				*Subject.SubjectName.ToString(), *FIPv4Address(Subject.LatchedSender).ToString(), *Subject.LatchedHardwareId, *HardwareId);
			Subject.LatchedHardwareId.Reset();
		}
	}
	if (bDeviceKnown)
	{
		OutSender = DeviceAddress;
		return true;
	}
	OutSender = FIPv4Address(Subject.LatchedSender);
	return !Subject.LatchedHardwareId.IsEmpty();
}

void FNorvoLiveLinkUDPSource::ReportOtherSender(FSubjectSocket& Subject, const FIPv4Address& Sender, const FIPv4Address& Expected, bool bDeviceKnown)
{
	if (Subject.NamedAgainst != Expected.Value)
	{
		Subject.NamedAgainst = Expected.Value;
		Subject.SendersNamed.Reset();
	}
	// Each sender once, and only so many: datagrams from ever new addresses must not flood the log.
	if (Subject.SendersNamed.Num() >= MaxSendersNamed || Subject.SendersNamed.Contains(Sender.Value))
	{
		return;
	}
	Subject.SendersNamed.Add(Sender.Value);
	const TCHAR* Whose = bDeviceKnown ? TEXT("the subject's Kynmar, which is at") : TEXT("the first sender of the subject's Kynmar's frames, which it keeps to:");
	UE_LOG(LogNorvoTracking, Warning, TEXT("Dropped a datagram from %s for subject %s: it was not sent from %s %s%s"), *Sender.ToString(), *Subject.SubjectName.ToString(), Whose, *Expected.ToString(),
		Subject.SendersNamed.Num() == MaxSendersNamed ? TEXT(" (the last sender named for this subject: those after it are dropped without a word)") : TEXT(""));
}

void FNorvoLiveLinkUDPSource::ReportDrop(FSubjectSocket& Subject, EDropReason Reason, const FInternetAddr& Sender, const FString& Error)
{
	// Each reason once a subject: a flood of foreign datagrams must not flood the log.
	if ((Subject.ReportedDrops & (uint8)Reason) == 0)
	{
		Subject.ReportedDrops |= (uint8)Reason;
		UE_LOG(LogNorvoTracking, Warning, TEXT("Dropped a datagram from %s for subject %s: %s"), *Sender.ToString(true), *Subject.SubjectName.ToString(), *Error);
	}
}

void FNorvoLiveLinkUDPSource::ReceiveFrames(FSubjectSocket& Subject)
{
	using namespace NorvoLiveLinkUDPSource;
	ILiveLinkClient* LiveLinkClient = GetClient();
	const UNorvoLiveLinkSubjectSettings* Settings = Cast<UNorvoLiveLinkSubjectSettings>(LiveLinkClient->GetSubjectSettings(FLiveLinkSubjectKey(GetSourceGuid(), Subject.SubjectName)));
	TSharedRef<FInternetAddr> Sender = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();

	// Any sender can write the subject's hardware id into a frame, so the subject takes frames from one sender only:
	// its Kynmar's address once the engine knows it, until then the first sender of frames with its hardware id.
	const FString HardwareId = Settings ? Settings->HardwareId : FString(TEXT("Unknown"));
	const bool bNamesDevice = !HardwareId.Equals(TEXT("Unknown"), ESearchCase::IgnoreCase);
	const FString KnownAddress = Settings ? Settings->DeviceAddress : FString();
	FIPv4Address DeviceAddress;
	const bool bDeviceKnown = FIPv4Address::Parse(KnownAddress, DeviceAddress);
	bool bHasFrame = false;
	FNorvoKynmarTrackingFrame Newest;
	uint8 Buffer[MaxDatagramSize];
	for (int32 Count = 0; Count < MaxDatagramsPerFrame; ++Count)
	{
		int32 BytesRead = 0;
		if (!Subject.Socket->RecvFrom(Buffer, sizeof(Buffer), BytesRead, *Sender) || BytesRead <= 0)
		{
			break;
		}
		uint32 SenderValue = 0;
		Sender->GetIp(SenderValue);
		const FIPv4Address SenderAddress(SenderValue);
		if (!KnownAddress.IsEmpty() && !bDeviceKnown)
		{
			// An address that is none must not open the subject to every sender.
			ReportDrop(Subject, EDropReason::BadDeviceAddress, *Sender, FString::Printf(TEXT("the address of its Kynmar, \"%s\", is not an IPv4 address"), *KnownAddress));
			continue;
		}
		FIPv4Address Expected;
		const bool bHasSender = FindSender(Subject, HardwareId, bDeviceKnown, DeviceAddress, Expected);
		if (bHasSender && SenderAddress != Expected)
		{
			ReportOtherSender(Subject, SenderAddress, Expected, bDeviceKnown);
			continue;
		}
		if (!bHasSender && !bNamesDevice)
		{
			ReportDrop(Subject, EDropReason::NoHardwareId, *Sender, TEXT("the subject names no Kynmar's hardware id and no Kynmar's address is known for it: the Kynmars panel's Auto-Configure assigns its Kynmar"));
			continue;
		}
		FNorvoKynmarTrackingFrame Frame;
		FString Error;
		if (!FNorvoKynmarTrackingFrame::Parse(Buffer, BytesRead, Frame, Error))
		{
			ReportDrop(Subject, EDropReason::Unreadable, *Sender, Error);
			continue;
		}
		if (bNamesDevice && !Frame.HardwareId.Equals(HardwareId, ESearchCase::IgnoreCase))
		{
			ReportDrop(Subject, EDropReason::OtherDevice, *Sender, FString::Printf(TEXT("it comes from Kynmar %s, the subject's is %s"), *Frame.HardwareId, *HardwareId));
			continue;
		}
		if (!bHasSender)
		{
			Subject.LatchedSender = SenderAddress.Value;
			Subject.LatchedHardwareId = HardwareId;
			UE_LOG(LogNorvoTracking, Log, TEXT("Subject %s takes the frames of Kynmar %s from %s, the first address to send them, until the engine knows where the Kynmar is"),
				*Subject.SubjectName.ToString(), *HardwareId, *SenderAddress.ToString());
		}
		Newest = MoveTemp(Frame);
		bHasFrame = true;
	}
	if (!bHasFrame)
	{
		return;
	}
	const TOptional<FQualifiedFrameTime> EngineTime = FApp::GetCurrentFrameTime();
	if (EngineTime.IsSet() && EngineTime->Rate.IsValid())
	{
		TimecodeRate = EngineTime->Rate;
		bHasTimecodeRate = true;
	}
	Newest.Frame.MetaData.SceneTime = FQualifiedFrameTime(Newest.Timecode, bHasTimecodeRate ? TimecodeRate : FApp::GetTimecodeFrameRate());
	Newest.Frame.WorldTime = FLiveLinkWorldTime(FPlatformTime::Seconds());
	if (PushFrame(Subject.SubjectName, Newest.Frame))
	{
		++FramesReceived;
	}
}

void FNorvoLiveLinkUDPSource::Update()
{
	if (!GetClient())
	{
		return;
	}
	UpdateSockets();
	for (FSubjectSocket& Subject : Subjects)
	{
		if (Subject.Socket)
		{
			ReceiveFrames(Subject);
		}
	}
}

void FNorvoLiveLinkUDPSource::CloseSockets()
{
	for (FSubjectSocket& Subject : Subjects)
	{
		if (Subject.Socket)
		{
			Subject.Socket->Close();
			ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Subject.Socket);
			Subject.Socket = nullptr;
		}
	}
	Subjects.Reset();
}

#undef LOCTEXT_NAMESPACE
