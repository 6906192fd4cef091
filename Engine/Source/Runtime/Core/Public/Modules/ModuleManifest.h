#pragma once

#include "CoreTypes.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"

/**
 * The record a build leaves beside the module libraries it made ("UE4Editor.modules" on Linux): the id of that build
 * and, for each module, the file name of its library in that folder. The module manager finds a module's library only
 * through the manifest of its folder, and only through a manifest of its own build: libraries another build made (a
 * plugin built for another engine) are never loaded.
 */
class CORE_API FModuleManifest
{
public:
	FString BuildId;
	TMap<FString, FString> ModuleNameToFileName;

	FModuleManifest();

	/** The manifest's path in a folder of module libraries, named after the executable as the engine's build writes it. */
	static FString GetFileName(const FString& DirectoryName, bool bIsGameFolder);

	/**
	 * Reads a manifest: a JSON object with the build's id ("BuildId", text) and its modules ("Modules", an object of
	 * module name to library file name). False, and Manifest untouched, when the file is missing or is no such object.
	 */
	static bool TryRead(const FString& FileName, FModuleManifest& Manifest);
};
