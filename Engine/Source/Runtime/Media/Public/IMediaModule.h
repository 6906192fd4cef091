#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class IMediaClock;
class IMediaPlayerFactory;

/**
 * The media framework's core: the registry of player plug-ins and the clock. The engine loop ticks it around the
 * engine's tick (TickPreEngine, TickPostEngine, TickPostRender), on the game thread; its time is the engine clock.
 */
class IMediaModule : public IModuleInterface
{
public:
	virtual IMediaClock& GetClock() = 0;
	virtual const TArray<IMediaPlayerFactory*>& GetPlayerFactories() const = 0;
	/** The registered factory of that player name, or null. */
	virtual IMediaPlayerFactory* GetPlayerFactory(const FName& FactoryName) const = 0;
	virtual void RegisterPlayerFactory(IMediaPlayerFactory& Factory) = 0;
	virtual void UnregisterPlayerFactory(IMediaPlayerFactory& Factory) = 0;

	virtual void TickPreEngine() = 0;
	virtual void TickPostEngine() = 0;
	virtual void TickPostRender() = 0;
};
