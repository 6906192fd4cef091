#pragma once

#include "CoreMinimal.h"

/**
 * The functions of the maker's libraries that the plugin calls through the library this module loads (its own calls
 * and the editor module's). They are bound on first call, so a library that lacks one of them would end the process at
 * that call; the module therefore makes sure all are there before it calls any, and reports the library as not loaded
 * otherwise.
 */
namespace NorvoVirtualProductionApiExports
{
	/** The names under which the platform's libraries export those functions. */
	NORVOVIRTUALPRODUCTION_API const TArray<FString>& GetRequiredExports();

	/** The first required export that the loaded library (or a library it depends on) lacks; empty when none. */
	NORVOVIRTUALPRODUCTION_API FString FindMissingExport(void* LibraryHandle);
}
