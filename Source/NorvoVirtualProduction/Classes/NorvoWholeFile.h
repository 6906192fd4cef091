#pragma once

#include "CoreMinimal.h"

/**
 * Files the plugin writes whole or not at all, as the engine writes its packages: the content goes to a temporary
 * file beside the file (the engine's temporary name), which then takes the file's place. A write that fails on the
 * way (a full disk) removes its temporary file, so nothing half-written is ever left where a reader looks.
 */
namespace NorvoWholeFile
{
	/** Writes Bytes as Filename; an existing file is replaced only when bReplaceExisting. False when nothing was written. */
	NORVOVIRTUALPRODUCTION_API bool SaveBytes(const TArray<uint8>& Bytes, const FString& Filename, bool bReplaceExisting = true);

	/** Writes Text as Filename, encoded as FFileHelper::SaveStringToFile chooses; otherwise as SaveBytes. */
	NORVOVIRTUALPRODUCTION_API bool SaveString(const FString& Text, const FString& Filename, bool bReplaceExisting = true);

	/** Copies Source over Destination; false (and Destination as it was) when the copy did not get through. */
	NORVOVIRTUALPRODUCTION_API bool Copy(const FString& Destination, const FString& Source);

	/**
	 * Removes the temporary files a write of Filename left behind when it was killed on the way, once they are older
	 * than any write takes, so that another engine writing the same file at this moment keeps its own.
	 */
	NORVOVIRTUALPRODUCTION_API void RemoveLeftovers(const FString& Filename);
}
