#pragma once

#include "CoreMinimal.h"
#include "IMediaIOCoreModule.h"
#include "IMediaModule.h"
#include "MediaIOCoreDefinitions.h"
#include "Modules/ModuleManager.h"
#include "StandInCaptureCardPlayer.h"
#include "StandInCaptureCards.h"

/**
 * What the card makers' media sources answer alike: the options their players read from a source over a simulated
 * card. Each getter answers only the keys it knows; for any other the source asks its base class.
 */
struct STANDINCAPTURECARD_API FStandInCaptureCardSourceOptions
{
	const FMediaIOConfiguration& Configuration;
	EMediaIOTimecodeFormat TimecodeFormat;
	bool bIsSRGBInput;
	bool bLogDropFrame;

	TOptional<bool> GetBool(const FName& Key) const;
	TOptional<int64> GetInt(const FName& Key) const;
	TOptional<FString> GetString(const FName& Key) const;
	static bool Has(const FName& Key);
};

/** Why an output's configuration cannot be captured to (it names no device, port or mode); empty when it can. */
STANDINCAPTURECARD_API FString GetStandInCaptureCardOutputFailure(const FMediaIOOutputConfiguration& Configuration, const FString& OutputName);

/**
 * A card maker's media module: registers its device provider with MediaIOCore and its player with the media framework,
 * and can be used while the simulated cards hold a card of its vendor.
 */
template <class ModuleInterfaceType, class DeviceProviderType>
class TStandInCaptureCardMediaModule : public ModuleInterfaceType
{
public:
	TStandInCaptureCardMediaModule(EStandInCaptureCardVendor InVendor, FName PlayerName, const FText& DisplayName)
		: Vendor(InVendor)
		, PlayerFactory(InVendor, PlayerName, DeviceProviderType::GetProtocolName(), DisplayName)
	{
	}

	void StartupModule() override
	{
		// The cards' driver: the simulated cards of the process.
		FModuleManager::Get().LoadModule(TEXT("StandInCaptureCard"));
		IMediaIOCoreModule::Get().RegisterDeviceProvider(&DeviceProvider);
		if (IMediaModule* MediaModule = FModuleManager::LoadModulePtr<IMediaModule>(TEXT("Media")))
		{
			MediaModule->RegisterPlayerFactory(PlayerFactory);
		}
		bInitialized = true;
	}

	void ShutdownModule() override
	{
		if (IMediaIOCoreModule::IsAvailable())
		{
			IMediaIOCoreModule::Get().UnregisterDeviceProvider(&DeviceProvider);
		}
		if (IMediaModule* MediaModule = FModuleManager::GetModulePtr<IMediaModule>(TEXT("Media")))
		{
			MediaModule->UnregisterPlayerFactory(PlayerFactory);
		}
		bInitialized = false;
	}

	TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> CreatePlayer(IMediaEventSink& EventSink) override
	{
		return PlayerFactory.CreatePlayer(EventSink);
	}

	bool IsInitialized() const override
	{
		return bInitialized;
	}

	bool CanBeUsed() const override
	{
		return bInitialized && FStandInCaptureCards::Get().GetCards(Vendor).Num() > 0;
	}

private:
	EStandInCaptureCardVendor Vendor;
	DeviceProviderType DeviceProvider;
	FStandInCaptureCardPlayerFactory PlayerFactory;
	bool bInitialized = false;
};
