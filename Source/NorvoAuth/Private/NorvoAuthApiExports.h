#pragma once

#include "CoreMinimal.h"
#include "NorvoMakerLibraryExports.h"

/**
 * The functions of the maker's libraries that this module calls. They are bound on first call, so a library that lacks
 * one of them would end the process at that call; the module therefore makes sure all are there before it calls any.
 */
namespace NorvoAuthApiExports
{
	/** Each function with the maker's library that exports it, under its name on this platform. */
	NORVOAUTH_API const TArray<FNorvoMakerLibraryExports::FExport>& GetRequiredExports();
}
