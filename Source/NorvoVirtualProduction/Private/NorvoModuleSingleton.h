#pragma once

#include "CoreMinimal.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

/**
 * The holder of one of the runtime module's managers: made on first use and kept from the collector until the module
 * shuts down, when every holder lets go of its manager (a later use makes a new one). A manager never outlives the
 * engine whose world, settings and devices it holds: an engine started again in the same process gets managers of
 * its own.
 */
namespace NorvoModuleSingletons
{
	/** Called by each holder when it made its manager. */
	void OnMade(TFunction<void()> Release);
	/** Lets go of every manager made since the module started; the module calls it as it shuts down. */
	void ReleaseAll();
}

template <typename T>
class TNorvoModuleSingleton
{
public:
	T* Get()
	{
		if (!Instance)
		{
			Instance = NewObject<T>(GetTransientPackage());
			Instance->AddToRoot();
			NorvoModuleSingletons::OnMade([this]() { Release(); });
		}
		return Instance;
	}

private:
	void Release()
	{
		if (Instance && UObjectInitialized())
		{
			Instance->RemoveFromRoot();
		}
		Instance = nullptr;
	}

	T* Instance = nullptr;
};
