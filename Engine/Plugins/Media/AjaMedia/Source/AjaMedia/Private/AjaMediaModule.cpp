#include "IAjaMediaModule.h"
#include "AjaDeviceProvider.h"
#include "AjaMediaLog.h"
#include "IMediaIOCoreModule.h"
#include "IMediaModule.h"
#include "StandInCaptureCardPlayer.h"
#include "StandInCaptureCards.h"

DEFINE_LOG_CATEGORY(LogAjaMedia);

#define LOCTEXT_NAMESPACE "AjaMediaModule"

/** Registers the AJA device provider with MediaIOCore and the AJA player with the media framework. */
class FAjaMediaModule : public IAjaMediaModule
{
public:
	FAjaMediaModule()
		: PlayerFactory(EStandInCaptureCardVendor::Aja, TEXT("AjaMedia"), FAjaDeviceProvider::GetProtocolName(), LOCTEXT("PlayerName", "AJA Media"))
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
		return bInitialized && FStandInCaptureCards::Get().GetCards(EStandInCaptureCardVendor::Aja).Num() > 0;
	}

private:
	FAjaDeviceProvider DeviceProvider;
	FStandInCaptureCardPlayerFactory PlayerFactory;
	bool bInitialized = false;
};

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FAjaMediaModule, AjaMedia);
