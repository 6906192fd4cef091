#include "IBlackmagicMediaModule.h"
#include "BlackmagicDeviceProvider.h"
#include "BlackmagicMediaLog.h"
#include "IMediaIOCoreModule.h"
#include "IMediaModule.h"
#include "StandInCaptureCardPlayer.h"
#include "StandInCaptureCards.h"

DEFINE_LOG_CATEGORY(LogBlackmagicMedia);

#define LOCTEXT_NAMESPACE "BlackmagicMediaModule"

/** Registers the Blackmagic device provider with MediaIOCore and the Blackmagic player with the media framework. */
class FBlackmagicMediaModule : public IBlackmagicMediaModule
{
public:
	FBlackmagicMediaModule()
		: PlayerFactory(EStandInCaptureCardVendor::Blackmagic, TEXT("BlackmagicMedia"), FBlackmagicDeviceProvider::GetProtocolName(), LOCTEXT("PlayerName", "Blackmagic Media"))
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
		return bInitialized && FStandInCaptureCards::Get().GetCards(EStandInCaptureCardVendor::Blackmagic).Num() > 0;
	}

private:
	FBlackmagicDeviceProvider DeviceProvider;
	FStandInCaptureCardPlayerFactory PlayerFactory;
	bool bInitialized = false;
};

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FBlackmagicMediaModule, BlackmagicMedia);
