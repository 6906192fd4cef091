#pragma once

#include "CoreMinimal.h"
#include "NorvoMakerLibraryExports.h"

/**
 * The functions of the maker's libraries that the plugin calls through the library this module loads (its own calls
 * and the editor module's). They are bound on first call, so a library that lacks one of them would end the process at
 * that call; the module therefore makes sure all are there before it calls any, and reports the library as not loaded
 * otherwise.
 */
namespace NorvoVirtualProductionApiExports
{
	/** Each function with the maker's library that exports it, under its name on this platform. */
	NORVOVIRTUALPRODUCTION_API const TArray<FNorvoMakerLibraryExports::FExport>& GetRequiredExports();
}
