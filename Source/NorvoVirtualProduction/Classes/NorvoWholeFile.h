#pragma once

#include "CoreMinimal.h"

/**
 * Files the plugin writes whole or not at all, as the engine writes its packages: the content goes to a temporary
 * file beside the file (the engine's temporary name), which then takes the file's place. A write that fails on the
 * way (a full disk, a name too long) removes its temporary file and the folders it made for the file, so nothing is
 * ever left where a reader looks, neither half a file nor empty folders.
 */
namespace NorvoWholeFile
{
	/** The folders a write of a file makes: the missing ones above it, by name, outermost first, and the folder they go in. */
	struct FMissingFolders
	{
		/** The deepest folder above the file that exists. */
		FString Existing;
		TArray<FString> Names;
	};

	/** The folders a write of Filename (a full path) would make; as many lookups as Filename has existing folders. */
	NORVOVIRTUALPRODUCTION_API FMissingFolders FindMissingFolders(const FString& Filename);

	/** Writes Bytes as Filename; an existing file is replaced only when bReplaceExisting. False when nothing was written. */
	NORVOVIRTUALPRODUCTION_API bool SaveBytes(const TArray<uint8>& Bytes, const FString& Filename, bool bReplaceExisting = true);

	/** Copies Source over Destination; false (and Destination as it was) when the copy did not get through. */
	NORVOVIRTUALPRODUCTION_API bool Copy(const FString& Destination, const FString& Source);

	/**
	 * Removes the temporary files a write of Filename left behind when it was killed on the way, once they are older
	 * than any write takes, so that another engine writing the same file at this moment keeps its own.
	 */
	NORVOVIRTUALPRODUCTION_API void RemoveLeftovers(const FString& Filename);
}
