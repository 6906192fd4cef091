#pragma once

#include "CoreTypes.h"

/**
 * What every module offers the module manager. A module's shared library returns one of these from its exported
 * InitializeModule(); the manager then starts it and, at the end, shuts it down.
 */
class IModuleInterface
{
public:
	virtual ~IModuleInterface()
	{
	}

	/** Called once, right after the module object was created. */
	virtual void StartupModule()
	{
	}

	/** Called before the module is unloaded, while every other module is still there. */
	virtual void PreUnloadCallback()
	{
	}

	/** Called after a module was reloaded. */
	virtual void PostLoadCallback()
	{
	}

	/** Called once before the module object goes; modules shut down in the reverse order of their start. */
	virtual void ShutdownModule()
	{
	}

	virtual bool SupportsDynamicReloading()
	{
		return true;
	}

	/** False keeps the module running through UnloadModulesAtShutdown (it is then left to the process's end). */
	virtual bool SupportsAutomaticShutdown()
	{
		return true;
	}

	virtual bool IsGameModule() const
	{
		return false;
	}
};
