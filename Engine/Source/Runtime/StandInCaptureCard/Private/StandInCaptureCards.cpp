#include "StandInCaptureCards.h"
#include "Misc/Paths.h"
#include "StandInCaptureCardLog.h"
#include "StandInCaptureCardPattern.h"

namespace StandInCaptureCards
{
	/** Frame boundaries land on exact multiples of the frame duration only up to rounding: this much slack counts. */
	constexpr double BoundarySlack = 1e-6;

	int64 FrameNumberAt(double Seconds, const FFrameRate& Rate)
	{
		if (Rate.Numerator <= 0 || Rate.Denominator <= 0)
		{
			return 0;
		}
		return (int64)FMath::FloorToDouble(Seconds * (double)Rate.Numerator / (double)Rate.Denominator + BoundarySlack);
	}

	double SecondsOfFrame(int64 FrameNumber, const FFrameRate& Rate)
	{
		return (double)FrameNumber * (double)Rate.Denominator / (double)Rate.Numerator;
	}

	/**
	 * The timecode a card stamps on a frame: its frame count on the house clock, wrapped after 24 hours of timecode as
	 * a sync generator's labels are (at the drop-frame rates a few frames before the clock's midnight).
	 */
	FTimecode TimecodeOfFrame(int64 FrameNumber, const FFrameRate& Rate)
	{
		const int64 FramesPerDay = FMath::Max<int64>(1, FTimecode(24, 0, 0, 0, FTimecode::UseDropFormatTimecode(Rate)).ToFrameNumber(Rate).Value);
		const int64 Wrapped = ((FrameNumber % FramesPerDay) + FramesPerDay) % FramesPerDay;
		return FTimecode::FromFrameNumber(FFrameNumber((int32)Wrapped), Rate);
	}
}

FStandInCaptureCardChannel::FStandInCaptureCardChannel(const FStandInCaptureCard& InCard, int32 InPort, const FMediaIOMode& InMode, bool bInFailsToInitialize)
	: Card(InCard)
	, Port(InPort)
	, Mode(InMode)
	, bFailsToInitialize(bInFailsToInitialize)
{
}

FStandInCaptureCardChannel::~FStandInCaptureCardChannel()
{
	Close();
}

void FStandInCaptureCardChannel::Close()
{
	if (!bOpen)
	{
		return;
	}
	bOpen = false;
	OnReady = nullptr;
	FStandInCaptureCards::Get().Release(*this);
}

void FStandInCaptureCardChannel::CompleteInitialization()
{
	if (!bOpen || bReady)
	{
		return;
	}
	bReady = !bFailsToInitialize;
	// The callback may close this channel: it is moved out first.
	TFunction<void(bool)> Callback = MoveTemp(OnReady);
	OnReady = nullptr;
	if (Callback)
	{
		Callback(!bFailsToInitialize);
	}
}

FStandInCaptureCardInput::FStandInCaptureCardInput(const FStandInCaptureCard& InCard, int32 InPort, const FMediaIOMode& InMode, const FStandInCaptureCardConnector& InConnector)
	: FStandInCaptureCardChannel(InCard, InPort, InMode, InConnector.bFailsToInitialize)
	, bSignal(InConnector.bSignal)
{
}

int64 FStandInCaptureCardInput::GetFrameNumberAt(double Seconds) const
{
	return StandInCaptureCards::FrameNumberAt(Seconds, GetMode().FrameRate);
}

void FStandInCaptureCardInput::ReadFrames(double Seconds, int64 AfterFrameNumber, int32 MaxFrames, TArray<FStandInCaptureCardFrame>& OutFrames)
{
	OutFrames.Reset();
	if (!IsOpen() || !IsReady() || !bSignal || MaxFrames <= 0)
	{
		return;
	}
	const int64 Current = GetFrameNumberAt(Seconds);
	const int64 First = FMath::Max(AfterFrameNumber + 1, Current - MaxFrames + 1);
	for (int64 FrameNumber = First; FrameNumber <= Current; ++FrameNumber)
	{
		FStandInCaptureCardFrame& Frame = OutFrames.AddDefaulted_GetRef();
		Frame.FrameNumber = FrameNumber;
		Frame.Timecode = StandInCaptureCards::TimecodeOfFrame(FrameNumber, GetMode().FrameRate);
		Frame.Size = GetMode().Resolution;
	}
	if (OutFrames.Num() > 0)
	{
		FStandInCaptureCardInputStats& Stats = FStandInCaptureCards::Get().InputStats.FindOrAdd(FStandInCaptureCards::KeyOf(*this));
		Stats.FramesDelivered += OutFrames.Num();
		Stats.LastFrameNumber = Current;
	}
}

void FStandInCaptureCardInput::ReadPixels(const FStandInCaptureCardFrame& Frame, TArray<uint8>& InOutPixels) const
{
	FStandInCaptureCardPattern::Generate(Frame.Size, Frame.Timecode, GetPort(), InOutPixels);
}

FStandInCaptureCardOutput::FStandInCaptureCardOutput(const FStandInCaptureCard& InCard, int32 InPort, const FMediaIOMode& InMode, const FStandInCaptureCardConnector& InConnector)
	: FStandInCaptureCardChannel(InCard, InPort, InMode, InConnector.bFailsToInitialize)
{
}

void FStandInCaptureCardOutput::ReceiveFrame(const FLinearColor* Texels, const FIntPoint& Size, const FTimecode& Timecode)
{
	if (!IsOpen())
	{
		return;
	}
	FStandInCaptureCardOutputStats& Stats = FStandInCaptureCards::Get().OutputStats.FindOrAdd(FStandInCaptureCards::KeyOf(*this));
	if (!IsReady() || !Texels || Size != GetMode().Resolution)
	{
		++Stats.FramesRefused;
		return;
	}
	++Stats.FramesReceived;
	Stats.LastFrameSize = Size;
	Stats.LastTimecode = Timecode;
	Stats.LastCentreColor = Texels[(int64)(Size.Y / 2) * Size.X + Size.X / 2];
}

FStandInCaptureCardGenlock::FStandInCaptureCardGenlock(const FStandInCaptureCard& InCard, int32 InPort, const FMediaIOMode& InMode, bool bInUseReferenceIn)
	: FStandInCaptureCardChannel(InCard, InPort, InMode, false)
	, bUseReferenceIn(bInUseReferenceIn)
{
}

void FStandInCaptureCardGenlock::AdvanceSynchronization()
{
	if (State != ECustomTimeStepSynchronizationState::Synchronizing || !IsOpen())
	{
		return;
	}
	if (++FramesSynchronizing < GetCard().Genlock.LockFrames)
	{
		return;
	}
	bool bHasSignal = GetCard().Genlock.bReferenceSignal;
	if (!bUseReferenceIn)
	{
		const FStandInCaptureCardConnector* Connector = GetCard().FindConnector(GetPort());
		bHasSignal = Connector && Connector->bSignal;
	}
	State = GetCard().Genlock.bFails || !bHasSignal ? ECustomTimeStepSynchronizationState::Error : ECustomTimeStepSynchronizationState::Synchronized;
}

bool FStandInCaptureCardGenlock::WaitForSync(double CurrentSeconds, double& OutSyncSeconds, uint32& OutSyncCountDelta)
{
	if (State != ECustomTimeStepSynchronizationState::Synchronized || !IsOpen())
	{
		return false;
	}
	const FFrameRate& Rate = GetMode().FrameRate;
	FStandInHouseReference& House = FStandInCaptureCards::Get().GetHouseReference();
	int64 NextFrame = StandInCaptureCards::FrameNumberAt(House.GetSeconds(), Rate) + 1;
	House.WaitUntil(StandInCaptureCards::SecondsOfFrame(NextFrame, Rate));
	NextFrame = FMath::Max(NextFrame, StandInCaptureCards::FrameNumberAt(CurrentSeconds, Rate) + 1);
	OutSyncSeconds = StandInCaptureCards::SecondsOfFrame(NextFrame, Rate);
	OutSyncCountDelta = LastSyncFrame >= 0 ? (uint32)FMath::Max<int64>(1, NextFrame - LastSyncFrame) : 1;
	LastSyncFrame = NextFrame;
	return true;
}

FStandInCaptureCards& FStandInCaptureCards::Get()
{
	static FStandInCaptureCards Cards;
	return Cards;
}

void FStandInCaptureCards::SetDescription(const FStandInCaptureCardDescription& InDescription)
{
	Description = InDescription;
	int32 Counts[2] = {0, 0};
	for (const FStandInCaptureCard& Card : Description.Cards)
	{
		++Counts[(int32)Card.Vendor];
	}
	UE_LOG(LogStandInCaptureCard, Log, TEXT("Simulated capture cards%s%s: %d AJA, %d Blackmagic."), Description.SourceName.IsEmpty() ? TEXT("") : TEXT(" from "),
		*Description.SourceName, Counts[(int32)EStandInCaptureCardVendor::Aja], Counts[(int32)EStandInCaptureCardVendor::Blackmagic]);
}

FString FStandInCaptureCards::ResolveDescriptionFile(const FString& FileOrName)
{
	const bool bBareName = !FileOrName.Contains(TEXT("/")) && !FileOrName.Contains(TEXT("\\")) && !FileOrName.Contains(TEXT("."));
	if (bBareName)
	{
		return FPaths::Combine(FPaths::EngineDir(), TEXT("Config/StandInCaptureCards"), FileOrName + TEXT(".json"));
	}
	return FPaths::ConvertRelativePathToFull(FPaths::LaunchDir(), FileOrName);
}

bool FStandInCaptureCards::LoadDescription(const FString& FileOrName, FString& OutError)
{
	FStandInCaptureCardDescription Loaded;
	if (!LoadStandInCaptureCardDescription(ResolveDescriptionFile(FileOrName), Loaded, OutError))
	{
		return false;
	}
	SetDescription(Loaded);
	return true;
}

TArray<const FStandInCaptureCard*> FStandInCaptureCards::GetCards(EStandInCaptureCardVendor Vendor) const
{
	TArray<const FStandInCaptureCard*> Cards;
	for (const FStandInCaptureCard& Card : Description.Cards)
	{
		if (Card.Vendor == Vendor)
		{
			Cards.Add(&Card);
		}
	}
	return Cards;
}

bool FStandInCaptureCards::CheckConfiguration(EStandInCaptureCardVendor Vendor, const FMediaIOConfiguration& Configuration, bool bInput, const FStandInCaptureCard*& OutCard,
	const FStandInCaptureCardConnector*& OutConnector, const FMediaIOMode*& OutMode, FString& OutError) const
{
	if (!Configuration.IsValid())
	{
		OutError = TEXT("the configuration is not valid (no device, port or mode chosen)");
		return false;
	}
	const FMediaIOConnection& Connection = Configuration.MediaConnection;
	OutCard = Description.FindCard(Vendor, Connection.Device.DeviceIdentifier);
	if (!OutCard)
	{
		OutError = FString::Printf(TEXT("there is no %s device %d"), LexToString(Vendor), Connection.Device.DeviceIdentifier);
		return false;
	}
	if (Connection.TransportType != EMediaIOTransportType::SingleLink && Connection.TransportType != EMediaIOTransportType::QuadLink)
	{
		OutError = FString::Printf(TEXT("%s carries no %s connection"), *OutCard->Name, *StaticEnum<EMediaIOTransportType>()->GetNameStringByValue((int64)Connection.TransportType));
		return false;
	}
	if (Connection.TransportType == EMediaIOTransportType::QuadLink && !OutCard->bQuadLink)
	{
		OutError = FString::Printf(TEXT("%s has no quad-link connections"), *OutCard->Name);
		return false;
	}
	OutConnector = OutCard->FindConnector(Connection.PortIdentifier);
	if (!OutConnector || (bInput ? !OutConnector->bInput : !OutConnector->bOutput))
	{
		OutError = FString::Printf(TEXT("%s has no %s on port %d"), *OutCard->Name, bInput ? TEXT("input") : TEXT("output"), Connection.PortIdentifier);
		return false;
	}
	OutMode = OutCard->FindMode(Configuration.MediaMode);
	if (!OutMode)
	{
		OutError = FString::Printf(TEXT("%s does not offer the mode %s"), *OutCard->Name, *Configuration.MediaMode.GetModeName().ToString());
		return false;
	}
	return true;
}

TSharedPtr<FStandInCaptureCardInput> FStandInCaptureCards::OpenInput(EStandInCaptureCardVendor Vendor, const FMediaIOConfiguration& Configuration, FString& OutError)
{
	const FStandInCaptureCard* Card = nullptr;
	const FStandInCaptureCardConnector* Connector = nullptr;
	const FMediaIOMode* Mode = nullptr;
	if (!CheckConfiguration(Vendor, Configuration, true, Card, Connector, Mode, OutError))
	{
		return nullptr;
	}
	const FConnectorKey Key{Vendor, Card->DeviceIdentifier, Connector->Port};
	if (const TWeakPtr<FStandInCaptureCardChannel>* User = ConnectorsInUse.Find(Key); User && User->IsValid())
	{
		OutError = FString::Printf(TEXT("port %d of %s is in use"), Connector->Port, *Card->Name);
		return nullptr;
	}
	TSharedPtr<FStandInCaptureCardInput> Input = MakeShared<FStandInCaptureCardInput>(*Card, Connector->Port, *Mode, *Connector);
	ConnectorsInUse.Add(Key, Input);
	PendingInitializations.Add(Input);
	FStandInCaptureCardInputStats& Stats = InputStats.FindOrAdd(Key);
	Stats = FStandInCaptureCardInputStats();
	Stats.bOpen = true;
	return Input;
}

TSharedPtr<FStandInCaptureCardOutput> FStandInCaptureCards::OpenOutput(EStandInCaptureCardVendor Vendor, const FMediaIOConfiguration& Configuration, FString& OutError)
{
	const FStandInCaptureCard* Card = nullptr;
	const FStandInCaptureCardConnector* Connector = nullptr;
	const FMediaIOMode* Mode = nullptr;
	if (!CheckConfiguration(Vendor, Configuration, false, Card, Connector, Mode, OutError))
	{
		return nullptr;
	}
	const FConnectorKey Key{Vendor, Card->DeviceIdentifier, Connector->Port};
	if (const TWeakPtr<FStandInCaptureCardChannel>* User = ConnectorsInUse.Find(Key); User && User->IsValid())
	{
		OutError = FString::Printf(TEXT("port %d of %s is in use"), Connector->Port, *Card->Name);
		return nullptr;
	}
	TSharedPtr<FStandInCaptureCardOutput> Output = MakeShared<FStandInCaptureCardOutput>(*Card, Connector->Port, *Mode, *Connector);
	ConnectorsInUse.Add(Key, Output);
	PendingInitializations.Add(Output);
	FStandInCaptureCardOutputStats& Stats = OutputStats.FindOrAdd(Key);
	Stats = FStandInCaptureCardOutputStats();
	Stats.bOpen = true;
	return Output;
}

TSharedPtr<FStandInCaptureCardGenlock> FStandInCaptureCards::OpenGenlock(EStandInCaptureCardVendor Vendor, const FMediaIOConfiguration& Configuration, bool bUseReferenceIn, FString& OutError)
{
	const FStandInCaptureCard* Card = nullptr;
	const FStandInCaptureCardConnector* Connector = nullptr;
	const FMediaIOMode* Mode = nullptr;
	// Locked to the reference input, the card drives the port as an output; otherwise it follows that input.
	if (!CheckConfiguration(Vendor, Configuration, !bUseReferenceIn, Card, Connector, Mode, OutError))
	{
		return nullptr;
	}
	TSharedPtr<FStandInCaptureCardGenlock> Genlock = MakeShared<FStandInCaptureCardGenlock>(*Card, Connector->Port, *Mode, bUseReferenceIn);
	Genlock->bReady = true;
	return Genlock;
}

FStandInCaptureCardInputStats FStandInCaptureCards::GetInputStats(EStandInCaptureCardVendor Vendor, int32 DeviceIdentifier, int32 Port) const
{
	const FStandInCaptureCardInputStats* Stats = InputStats.Find(FConnectorKey{Vendor, DeviceIdentifier, Port});
	return Stats ? *Stats : FStandInCaptureCardInputStats();
}

FStandInCaptureCardOutputStats FStandInCaptureCards::GetOutputStats(EStandInCaptureCardVendor Vendor, int32 DeviceIdentifier, int32 Port) const
{
	const FStandInCaptureCardOutputStats* Stats = OutputStats.Find(FConnectorKey{Vendor, DeviceIdentifier, Port});
	return Stats ? *Stats : FStandInCaptureCardOutputStats();
}

void FStandInCaptureCards::CompletePendingInitializations()
{
	// Channels opened while the callbacks run are set up at the next frame, as they would be on a card.
	TArray<TWeakPtr<FStandInCaptureCardChannel>> Pending = MoveTemp(PendingInitializations);
	PendingInitializations.Reset();
	for (const TWeakPtr<FStandInCaptureCardChannel>& Weak : Pending)
	{
		if (TSharedPtr<FStandInCaptureCardChannel> Channel = Weak.Pin())
		{
			Channel->CompleteInitialization();
		}
	}
}

FStandInCaptureCards::FConnectorKey FStandInCaptureCards::KeyOf(const FStandInCaptureCardChannel& Channel)
{
	return FConnectorKey{Channel.GetCard().Vendor, Channel.GetCard().DeviceIdentifier, Channel.GetPort()};
}

void FStandInCaptureCards::Release(const FStandInCaptureCardChannel& Channel)
{
	const FConnectorKey Key = KeyOf(Channel);
	if (const TWeakPtr<FStandInCaptureCardChannel>* User = ConnectorsInUse.Find(Key))
	{
		// Only the channel that holds the connector frees it (a genlock holds none).
		if (!User->IsValid() || User->Pin().Get() == &Channel)
		{
			ConnectorsInUse.Remove(Key);
			if (FStandInCaptureCardInputStats* Stats = InputStats.Find(Key))
			{
				Stats->bOpen = false;
			}
			if (FStandInCaptureCardOutputStats* Stats = OutputStats.Find(Key))
			{
				Stats->bOpen = false;
			}
		}
	}
}

void FStandInCaptureCards::Reset()
{
	TArray<TSharedPtr<FStandInCaptureCardChannel>> Open;
	for (const TPair<FConnectorKey, TWeakPtr<FStandInCaptureCardChannel>>& Pair : ConnectorsInUse)
	{
		if (TSharedPtr<FStandInCaptureCardChannel> Channel = Pair.Value.Pin())
		{
			Open.Add(Channel);
		}
	}
	for (const TSharedPtr<FStandInCaptureCardChannel>& Channel : Open)
	{
		Channel->Close();
	}
	ConnectorsInUse.Empty();
	PendingInitializations.Empty();
	InputStats.Empty();
	OutputStats.Empty();
	HouseReference.Reset();
}
