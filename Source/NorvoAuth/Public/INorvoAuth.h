#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/**
 * The authentication module's interface. Its start-up loads the maker's authentication library from the plugin's
 * folder; the token operations live in UNorvoAuthSubsystem.
 */
class INorvoAuth : public IModuleInterface
{
public:
	/** The module when it is loaded, else null; never loads it. */
	static inline INorvoAuth* GetIfLoaded()
	{
		return FModuleManager::GetModulePtr<INorvoAuth>("NorvoAuth");
	}

	/**
	 * True when the maker's authentication library was loaded and offers everything this module calls in it.
	 * Until then nothing may call into the library: its functions are bound on first use.
	 */
	virtual bool IsAPILoaded() const = 0;
};
