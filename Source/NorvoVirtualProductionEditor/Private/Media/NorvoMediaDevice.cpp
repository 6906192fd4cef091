#include "Media/NorvoMediaDevice.h"

#include "AjaDeviceProvider.h"
#include "BlackmagicDeviceProvider.h"
#include "IMediaIOCoreDeviceProvider.h"
#include "IMediaIOCoreModule.h"
#include "NorvoVirtualProductionEditorModule.h"

bool FNorvoMediaDevice::Initialize(const FMediaIOMode& InMode)
{
	bIsValid = false;
	Mode = InMode;
	Provider = nullptr;
	InputConfigurations.Reset();
	OutputConfigurations.Reset();
	if (!IMediaIOCoreModule::IsAvailable())
	{
		return false;
	}
	Provider = FindProvider(FBlackmagicDeviceProvider::GetProviderName());
	if (!Provider)
	{
		Provider = FindProvider(FAjaDeviceProvider::GetProviderName());
	}
	if (!Provider)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("No video devices found"));
		return false;
	}
	if (!SupportsMode())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("Video card does not support the current Media Mode"));
		return false;
	}
	bIsValid = RefreshConfigurations();
	return bIsValid;
}

bool FNorvoMediaDevice::ChangeMode(const FMediaIOMode& InMode)
{
	Mode = InMode;
	if (!Provider)
	{
		return false;
	}
	// A card that cannot show the new format must not be reported as ready for it.
	bIsValid = SupportsMode() && RefreshConfigurations();
	return bIsValid;
}

IMediaIOCoreDeviceProvider* FNorvoMediaDevice::FindProvider(FName Name)
{
	IMediaIOCoreDeviceProvider* Found = IMediaIOCoreModule::Get().GetDeviceProvider(Name);
	if (!Found || Found->GetDevices().Num() == 0)
	{
		return nullptr;
	}
	ProviderName = Name;
	UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Found %s video device(s)"), *Name.ToString());
	return Found;
}

bool FNorvoMediaDevice::SupportsMode() const
{
	if (!Provider)
	{
		return false;
	}
	const TArray<FMediaIODevice> Devices = Provider->GetDevices();
	TArray<FMediaIOMode> Modes;
	if (IsBlackmagic())
	{
		for (const FMediaIODevice& Card : Devices)
		{
			Modes.Append(Provider->GetModes(Card, false));
		}
	}
	else if (IsAja())
	{
		if (Devices.Num() != 1)
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Currently only a single AJA card is supported by the plugin"));
			return false;
		}
		Modes = Provider->GetModes(Devices[0], false);
	}
	return Modes.ContainsByPredicate([this](const FMediaIOMode& Candidate) { return MatchesMode(Candidate); });
}

bool FNorvoMediaDevice::MatchesMode(const FMediaIOMode& Candidate) const
{
	return Mode.FrameRate.ToPrettyText().ToString().Equals(Candidate.FrameRate.ToPrettyText().ToString(), ESearchCase::IgnoreCase)
		&& Mode.Resolution == Candidate.Resolution
		&& Mode.Standard == Candidate.Standard;
}

bool FNorvoMediaDevice::MatchesConnection(const FMediaIOConfiguration& Configuration) const
{
	// AJA cards name their quad-link split square division; Blackmagic cards two-sample interleave.
	const EMediaIOQuadLinkTransportType WantedQuadLink = IsAja() ? EMediaIOQuadLinkTransportType::SquareDivision : EMediaIOQuadLinkTransportType::TwoSampleInterleave;
	return MatchesMode(Configuration.MediaMode)
		&& Configuration.MediaConnection.TransportType == EMediaIOTransportType::SingleLink
		&& Configuration.MediaConnection.QuadTransportType == WantedQuadLink;
}

bool FNorvoMediaDevice::RefreshConfigurations()
{
	if (!SupportsMode())
	{
		return false;
	}
	InputConfigurations.Reset();
	for (const FMediaIOConfiguration& Configuration : Provider->GetConfigurations(true, false))
	{
		if (MatchesConnection(Configuration))
		{
			InputConfigurations.Add(Configuration);
		}
	}
	OutputConfigurations.Reset();
	for (const FMediaIOOutputConfiguration& Configuration : Provider->GetOutputConfigurations())
	{
		if (MatchesConnection(Configuration.MediaConfiguration) && Configuration.OutputType == EMediaIOOutputType::FillOnly
			&& Configuration.OutputReference == EMediaIOReferenceType::External)
		{
			OutputConfigurations.Add(Configuration);
		}
	}
	return true;
}

FMediaIOConfiguration FNorvoMediaDevice::GetInputConfiguration(ENorvoMediaIOSignal Signal) const
{
	const int32 Index = Signal == ENorvoMediaIOSignal::Key ? 1 : 0;
	return InputConfigurations.IsValidIndex(Index) ? InputConfigurations[Index] : FMediaIOConfiguration();
}

FMediaIOOutputConfiguration FNorvoMediaDevice::GetOutputConfiguration(ENorvoMediaIOSignal Signal) const
{
	const int32 Index = OutputConfigurations.Num() - (Signal == ENorvoMediaIOSignal::Fill ? 2 : 1);
	return OutputConfigurations.IsValidIndex(Index) ? OutputConfigurations[Index] : FMediaIOOutputConfiguration();
}
