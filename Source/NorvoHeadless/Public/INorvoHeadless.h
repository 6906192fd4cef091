#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/**
 * The headless-communication module's interface. The module's work lives in its engine subsystem and function
 * library; the module object itself only marks that the module is loaded.
 */
class INorvoHeadless : public IModuleInterface
{
public:
	static inline INorvoHeadless* GetIfLoaded()
	{
		return FModuleManager::GetModulePtr<INorvoHeadless>("NorvoHeadless");
	}

	/** Kept for callers of earlier versions; always false. */
	virtual bool IsHeadlessRunning() const { return false; }
};
