#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class IMediaEventSink;
class IMediaPlayer;

/** The Blackmagic media module: makes the players of Blackmagic inputs. */
class IBlackmagicMediaModule : public IModuleInterface
{
public:
	static IBlackmagicMediaModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IBlackmagicMediaModule>(TEXT("BlackmagicMedia"));
	}

	virtual TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> CreatePlayer(IMediaEventSink& EventSink) = 0;
	/** The card maker's driver was found and started. */
	virtual bool IsInitialized() const = 0;
	/** Cards can be used: the driver is up and at least one card is installed. */
	virtual bool CanBeUsed() const = 0;
};
