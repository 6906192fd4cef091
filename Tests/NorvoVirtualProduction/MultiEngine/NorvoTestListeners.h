#pragma once

#include "CoreMinimal.h"

class UClass;

/**
 * Listener classes as a Blueprint that implements the plugin's listener interfaces makes them: each event it hears is
 * written to GHeardEvents as "<Event>" or "<Event> <arguments>".
 */
namespace NorvoTestListeners
{
	extern TArray<FString> GHeardEvents;

	/** Implements the multi-engine broadcast interface. */
	UClass* MakeMultiEngineListenerClass();
	/** Implements the level interface. */
	UClass* MakeLevelListenerClass();
}
