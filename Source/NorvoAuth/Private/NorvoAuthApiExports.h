#pragma once

#include "CoreMinimal.h"

/**
 * The functions of the maker's libraries that this module calls. They are bound on first call, so a library that lacks
 * one of them would end the process at that call; the module therefore makes sure all are there before it calls any.
 */
namespace NorvoAuthApiExports
{
	/** The names under which the platform's libraries export those functions. */
	NORVOAUTH_API const TArray<FString>& GetRequiredExports();

	/** The first required export that the loaded library (or a library it depends on) lacks; empty when none. */
	FString FindMissingExport(void* LibraryHandle);
}
