#pragma once

#include "CoreMinimal.h"
#include "NorvoVirtualProductionMode.h"

namespace NorvoModeText
{
	/**
	 * The display name of a production mode with every "Studio" removed (ignoring case), or the texts the status
	 * panel shows when the mode enumeration's reflection cannot be found.
	 */
	FString GetDisplayText(ENorvoVirtualProductionMode Mode);
}
