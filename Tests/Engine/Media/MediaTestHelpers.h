/*
 * Looks up provider names, display modes and input or output configurations for the media tests by
 * matching fields against what the engine's providers and common-mode table list. Input and Output
 * return a default-constructed configuration when nothing matches, which callers can pass on to
 * check that an open is refused.
 */
#pragma once

#include "CoreMinimal.h"
#include "AjaDeviceProvider.h"
#include "BlackmagicDeviceProvider.h"
#include "IMediaIOCoreDeviceProvider.h"
#include "IMediaIOCoreModule.h"
#include "MediaIOCoreCommonDisplayMode.h"
#include "MediaIOCoreDefinitions.h"
#include "StandInCaptureCardDescription.h"

/** What the media tests look up on the providers. */
namespace MediaTest
{
	inline FName Blackmagic()
	{
		return FBlackmagicDeviceProvider::GetProviderName();
	}

	inline FName Aja()
	{
		return FAjaDeviceProvider::GetProviderName();
	}

	inline IMediaIOCoreDeviceProvider* Provider(FName Name)
	{
		/* Input and Output dereference this result without a check, so the named provider's
		   plug-in must be loaded. */
		return IMediaIOCoreModule::Get().GetDeviceProvider(Name);
	}

	inline FMediaIOMode Mode(const TCHAR* Name, int32 DeviceModeIdentifier = 0)
	{
		FMediaIOMode Result;
		/* Scans every entry rather than stopping at a match, so the last entry with the name wins;
		   an unknown name returns a default mode, invalid by IsValid. */
		for (const FMediaIOCommonDisplayModeInfo& Info : FMediaIOCommonDisplayModes::GetAllModes())
		{
			if (Info.Name.ToString() == Name)
			{
				Result.Resolution = FIntPoint(Info.Width, Info.Height);
				Result.FrameRate = Info.FrameRate;
				Result.Standard = Info.Standard;
				Result.DeviceModeIdentifier = DeviceModeIdentifier;
			}
		}
		return Result;
	}

	/** The provider's single-link input configuration of a port in a mode (as named), or an invalid one. */
	inline FMediaIOConfiguration Input(FName ProviderName, int32 Device, int32 Port, const TCHAR* ModeName)
	{
		/* Returns the first single-link match in the order the provider lists its configurations. */
		for (const FMediaIOConfiguration& Configuration : Provider(ProviderName)->GetConfigurations(true, false))
		{
			if (Configuration.MediaConnection.Device.DeviceIdentifier == Device && Configuration.MediaConnection.PortIdentifier == Port
				&& Configuration.MediaConnection.TransportType == EMediaIOTransportType::SingleLink && Configuration.MediaMode.GetModeName().ToString() == ModeName)
			{
				return Configuration;
			}
		}
		return FMediaIOConfiguration();
	}

	/** The provider's fill-only output configuration of a port in a mode, locked to the reference. */
	inline FMediaIOOutputConfiguration Output(FName ProviderName, int32 Device, int32 Port, const TCHAR* ModeName, EMediaIOOutputType Type = EMediaIOOutputType::FillOnly)
	{
		/* The output type and an external reference must match as well, so the same port can yield
		   different configurations depending on Type. */
		for (const FMediaIOOutputConfiguration& Configuration : Provider(ProviderName)->GetOutputConfigurations())
		{
			const FMediaIOConnection& Connection = Configuration.MediaConfiguration.MediaConnection;
			if (Connection.Device.DeviceIdentifier == Device && Connection.PortIdentifier == Port && Connection.TransportType == EMediaIOTransportType::SingleLink
				&& Configuration.OutputType == Type && Configuration.OutputReference == EMediaIOReferenceType::External
				&& Configuration.MediaConfiguration.MediaMode.GetModeName().ToString() == ModeName)
			{
				return Configuration;
			}
		}
		return FMediaIOOutputConfiguration();
	}
}
