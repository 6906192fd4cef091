#include "StandInCaptureCardDeviceProvider.h"
#include "MediaIOCoreCommonDisplayMode.h"
#include "StandInCaptureCards.h"

namespace StandInCaptureCardDeviceProvider
{
	bool IsQuadLinkMode(const FMediaIOMode& Mode)
	{
		// Any mode at least 2160 lines high counts: 3840×2160 is quad-link, 1920×1080 is not.
		return Mode.Resolution.Y >= 2160;
	}

	/** The first port of each group of four whose ports all work in the direction. */
	TArray<int32> QuadLinkGroups(const FStandInCaptureCard& Card, bool bInput)
	{
		TArray<int32> Groups;
		// A card without QuadLink has no groups at all, whatever its ports.
		if (!Card.bQuadLink)
		{
			return Groups;
		}
		// Groups are aligned as 1–4, 5–8 and so on, so ports 2–5 never form a group; the bound
		// keeps the last group within MaxPort.
		for (int32 First = 1; First + 3 <= StandInCaptureCardLimits::MaxPort; First += 4)
		{
			bool bComplete = true;
			for (int32 Port = First; Port < First + 4; ++Port)
			{
				const FStandInCaptureCardConnector* Connector = Card.FindConnector(Port);
				// A missing port or one of the other direction spoils the group; with port 3
				// output-only, 1–4 is no input group.
				bComplete &= Connector && (bInput ? Connector->bInput : Connector->bOutput);
			}
			if (bComplete)
			{
				Groups.Add(First);
			}
		}
		return Groups;
	}
}

FStandInCaptureCardDeviceProvider::FStandInCaptureCardDeviceProvider(EStandInCaptureCardVendor InVendor, FName InProviderName, FName InProtocol)
	: Vendor(InVendor)
	, ProviderName(InProviderName)
	, Protocol(InProtocol)
{
}

FMediaIOConnection FStandInCaptureCardDeviceProvider::MakeConnection(const FStandInCaptureCard& Card, int32 Port, EMediaIOTransportType Transport) const
{
	FMediaIOConnection Connection;
	Connection.Device.DeviceName = FName(*Card.Name);
	Connection.Device.DeviceIdentifier = Card.DeviceIdentifier;
	Connection.Protocol = Protocol;
	Connection.TransportType = Transport;
	// The makers' drivers split quad-link pictures differently, and report it on every connection.
	Connection.QuadTransportType = Vendor == EStandInCaptureCardVendor::Aja ? EMediaIOQuadLinkTransportType::SquareDivision : EMediaIOQuadLinkTransportType::TwoSampleInterleave;
	// Quad-link connections use the first port of their group as their port.
	Connection.PortIdentifier = Port;
	return Connection;
}

TArray<FMediaIODevice> FStandInCaptureCardDeviceProvider::GetDevices() const
{
	TArray<FMediaIODevice> Devices;
	for (const FStandInCaptureCard* Card : FStandInCaptureCards::Get().GetCards(Vendor))
	{
		FMediaIODevice Device;
		Device.DeviceName = FName(*Card->Name);
		// The vendor-local identifier is what GetModes later passes to FindCard.
		Device.DeviceIdentifier = Card->DeviceIdentifier;
		Devices.Add(Device);
	}
	return Devices;
}

TArray<FMediaIOMode> FStandInCaptureCardDeviceProvider::GetModes(const FMediaIODevice& InDevice, bool bInOutput) const
{
	// bInOutput true asks for output modes; an unknown identifier gives an empty list.
	const FStandInCaptureCard* Card = FStandInCaptureCards::Get().GetDescription().FindCard(Vendor, InDevice.DeviceIdentifier);
	if (!Card)
	{
		return TArray<FMediaIOMode>();
	}
	// Every listed mode is offered, with no quad-link filtering, when at least one connector works
	// in that direction; otherwise the list is empty.
	const bool bHasDirection = Card->Connectors.ContainsByPredicate([bInOutput](const FStandInCaptureCardConnector& Connector) { return bInOutput ? Connector.bOutput : Connector.bInput; });
	return bHasDirection ? Card->Modes : TArray<FMediaIOMode>();
}

TArray<FMediaIOConnection> FStandInCaptureCardDeviceProvider::GetConnections() const
{
	TArray<FMediaIOConnection> Connections;
	for (const FStandInCaptureCard* Card : FStandInCaptureCards::Get().GetCards(Vendor))
	{
		for (const FStandInCaptureCardConnector& Connector : Card->Connectors)
		{
			// Every connector gets a single-link connection, whatever its direction.
			Connections.Add(MakeConnection(*Card, Connector.Port, EMediaIOTransportType::SingleLink));
		}
		TArray<int32> Groups = StandInCaptureCardDeviceProvider::QuadLinkGroups(*Card, true);
		for (int32 First : StandInCaptureCardDeviceProvider::QuadLinkGroups(*Card, false))
		{
			// AddUnique stops a group that is complete for both input and output from appearing
			// twice.
			Groups.AddUnique(First);
		}
		for (int32 First : Groups)
		{
			Connections.Add(MakeConnection(*Card, First, EMediaIOTransportType::QuadLink));
		}
	}
	return Connections;
}

void FStandInCaptureCardDeviceProvider::CollectConfigurations(const FStandInCaptureCard& Card, bool bInput, TArray<FMediaIOConfiguration>& OutConfigurations) const
{
	// Appends without clearing OutConfigurations, so callers can gather several cards and both
	// directions into one array.
	auto AddFor = [&](int32 Port, EMediaIOTransportType Transport)
	{
		for (const FMediaIOMode& Mode : Card.Modes)
		{
			// Quad-link entries carry only modes at least 2160 high; single links carry every
			// mode.
			if (Transport == EMediaIOTransportType::QuadLink && !StandInCaptureCardDeviceProvider::IsQuadLinkMode(Mode))
			{
				continue;
			}
			FMediaIOConfiguration& Configuration = OutConfigurations.AddDefaulted_GetRef();
			Configuration.bIsInput = bInput;
			Configuration.MediaConnection = MakeConnection(Card, Port, Transport);
			Configuration.MediaMode = Mode;
		}
	};
	for (const FStandInCaptureCardConnector& Connector : Card.Connectors)
	{
		if (bInput ? Connector.bInput : Connector.bOutput)
		{
			AddFor(Connector.Port, EMediaIOTransportType::SingleLink);
		}
	}
	// Quad-link entries come after all single-link ones.
	for (int32 First : StandInCaptureCardDeviceProvider::QuadLinkGroups(Card, bInput))
	{
		AddFor(First, EMediaIOTransportType::QuadLink);
	}
}

TArray<FMediaIOConfiguration> FStandInCaptureCardDeviceProvider::GetConfigurations() const
{
	return GetConfigurations(true, true);
}

TArray<FMediaIOConfiguration> FStandInCaptureCardDeviceProvider::GetConfigurations(bool bAllowInput, bool bAllowOutput) const
{
	TArray<FMediaIOConfiguration> Configurations;
	for (const FStandInCaptureCard* Card : FStandInCaptureCards::Get().GetCards(Vendor))
	{
		if (bAllowInput)
		{
			CollectConfigurations(*Card, true, Configurations);
		}
		if (bAllowOutput)
		{
			CollectConfigurations(*Card, false, Configurations);
		}
	}
	return Configurations;
}

TArray<FMediaIOInputConfiguration> FStandInCaptureCardDeviceProvider::GetInputConfigurations() const
{
	TArray<FMediaIOInputConfiguration> Result;
	for (const FStandInCaptureCard* Card : FStandInCaptureCards::Get().GetCards(Vendor))
	{
		TArray<FMediaIOConfiguration> Configurations;
		CollectConfigurations(*Card, true, Configurations);
		for (const FMediaIOConfiguration& Configuration : Configurations)
		{
			FMediaIOInputConfiguration& Fill = Result.AddDefaulted_GetRef();
			Fill.MediaConfiguration = Configuration;
			// The key is the next port up: a fill on port 1 pairs with a key on port 2.
			const int32 KeyPort = Configuration.MediaConnection.PortIdentifier + 1;
			const FStandInCaptureCardConnector* Key = Card->FindConnector(KeyPort);
			// Quad-link fills never get a key. With inputs on ports 1 and 2, port 1 gives a fill
			// and a fill-and-key entry, and port 2 only a fill unless port 3 is an input.
			if (Configuration.MediaConnection.TransportType == EMediaIOTransportType::SingleLink && Key && Key->bInput)
			{
				FMediaIOInputConfiguration& FillAndKey = Result.AddDefaulted_GetRef();
				FillAndKey.MediaConfiguration = Configuration;
				FillAndKey.InputType = EMediaIOInputType::FillAndKey;
				FillAndKey.KeyPortIdentifier = KeyPort;
			}
		}
	}
	return Result;
}

TArray<FMediaIOOutputConfiguration> FStandInCaptureCardDeviceProvider::GetOutputConfigurations() const
{
	TArray<FMediaIOOutputConfiguration> Result;
	for (const FStandInCaptureCard* Card : FStandInCaptureCards::Get().GetCards(Vendor))
	{
		// The first input in connector-list order, not necessarily the lowest port; it becomes the
		// reference port for Input-referenced outputs.
		const FStandInCaptureCardConnector* FirstInput = Card->Connectors.FindByPredicate([](const FStandInCaptureCardConnector& Connector) { return Connector.bInput; });
		TArray<FMediaIOConfiguration> Configurations;
		CollectConfigurations(*Card, false, Configurations);
		for (const FMediaIOConfiguration& Configuration : Configurations)
		{
			const int32 KeyPort = Configuration.MediaConnection.PortIdentifier + 1;
			const FStandInCaptureCardConnector* Key = Card->FindConnector(KeyPort);
			const bool bCanKey = Configuration.MediaConnection.TransportType == EMediaIOTransportType::SingleLink && Key && Key->bOutput;
			// Each configuration yields one entry per allowed output type and reference: with a
			// key port and an input on the card, 2 × 3 = 6 entries.
			for (EMediaIOOutputType OutputType : {EMediaIOOutputType::FillOnly, EMediaIOOutputType::FillAndKey})
			{
				if (OutputType == EMediaIOOutputType::FillAndKey && !bCanKey)
				{
					continue;
				}
				for (EMediaIOReferenceType Reference : {EMediaIOReferenceType::FreeRun, EMediaIOReferenceType::External, EMediaIOReferenceType::Input})
				{
					// With no input connector the Input reference is skipped, so FirstInput is
					// never dereferenced while null.
					if (Reference == EMediaIOReferenceType::Input && !FirstInput)
					{
						continue;
					}
					FMediaIOOutputConfiguration& Output = Result.AddDefaulted_GetRef();
					Output.MediaConfiguration = Configuration;
					Output.OutputType = OutputType;
					Output.KeyPortIdentifier = OutputType == EMediaIOOutputType::FillAndKey ? KeyPort : INDEX_NONE;
					Output.OutputReference = Reference;
					Output.ReferencePortIdentifier = Reference == EMediaIOReferenceType::Input ? FirstInput->Port : INDEX_NONE;
				}
			}
		}
	}
	return Result;
}

TArray<FMediaIOVideoTimecodeConfiguration> FStandInCaptureCardDeviceProvider::GetTimecodeConfigurations() const
{
	TArray<FMediaIOVideoTimecodeConfiguration> Result;
	// Only input configurations carry timecode, each once with LTC and once with VITC.
	for (const FMediaIOConfiguration& Configuration : GetConfigurations(true, false))
	{
		for (EMediaIOTimecodeFormat Format : {EMediaIOTimecodeFormat::LTC, EMediaIOTimecodeFormat::VITC})
		{
			FMediaIOVideoTimecodeConfiguration& Timecode = Result.AddDefaulted_GetRef();
			Timecode.MediaConfiguration = Configuration;
			Timecode.TimecodeFormat = Format;
		}
	}
	return Result;
}

FMediaIOMode FStandInCaptureCardDeviceProvider::GetDefaultMode() const
{
	// 1080p30, as the makers' plug-ins start their selectors.
	FMediaIOMode Mode;
	Mode.Resolution = FIntPoint(1920, 1080);
	Mode.FrameRate = FFrameRate(30, 1);
	Mode.Standard = EMediaIOStandardType::Progressive;
	const TArray<FMediaIOCommonDisplayModeInfo>& Common = FMediaIOCommonDisplayModes::GetAllModes();
	// Gives 1080p30 the same identifier the parser's ModeIdentifier gives common modes; if it is
	// not in the common list the identifier keeps its default.
	if (const FMediaIOCommonDisplayModeInfo* Found = FMediaIOCommonDisplayModes::Find(1920, 1080, Mode.FrameRate, Mode.Standard))
	{
		Mode.DeviceModeIdentifier = (int32)(Found - Common.GetData()) + 1;
	}
	return Mode;
}

FMediaIOConfiguration FStandInCaptureCardDeviceProvider::GetDefaultConfiguration() const
{
	const TArray<FMediaIOConfiguration> Inputs = GetConfigurations(true, false);
	// Uses the first input configuration of the first card; with no card or no input connector, a
	// bare configuration holding only the protocol and 1080p30 is returned.
	if (Inputs.Num() > 0)
	{
		return Inputs[0];
	}
	FMediaIOConfiguration Configuration;
	Configuration.MediaConnection.Protocol = Protocol;
	Configuration.MediaMode = GetDefaultMode();
	return Configuration;
}

FMediaIOInputConfiguration FStandInCaptureCardDeviceProvider::GetDefaultInputConfiguration() const
{
	FMediaIOInputConfiguration Configuration;
	Configuration.MediaConfiguration = GetDefaultConfiguration();
	return Configuration;
}

FMediaIOOutputConfiguration FStandInCaptureCardDeviceProvider::GetDefaultOutputConfiguration() const
{
	FMediaIOOutputConfiguration Configuration;
	// Falls back as GetDefaultConfiguration does, but also marks the configuration as output.
	const TArray<FMediaIOConfiguration> Outputs = GetConfigurations(false, true);
	if (Outputs.Num() > 0)
	{
		Configuration.MediaConfiguration = Outputs[0];
	}
	else
	{
		Configuration.MediaConfiguration.bIsInput = false;
		Configuration.MediaConfiguration.MediaConnection.Protocol = Protocol;
		Configuration.MediaConfiguration.MediaMode = GetDefaultMode();
	}
	return Configuration;
}

FMediaIOVideoTimecodeConfiguration FStandInCaptureCardDeviceProvider::GetDefaultTimecodeConfiguration() const
{
	FMediaIOVideoTimecodeConfiguration Configuration;
	Configuration.MediaConfiguration = GetDefaultConfiguration();
	// LTC is also the first format GetTimecodeConfigurations offers.
	Configuration.TimecodeFormat = EMediaIOTimecodeFormat::LTC;
	return Configuration;
}
