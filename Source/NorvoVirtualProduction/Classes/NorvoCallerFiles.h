#pragma once

#include "CoreMinimal.h"

class FNorvoWriteFolder;

/**
 * Files the plugin writes where a caller names them, whole or not at all. A check of a path and a write by the same
 * path are two walks down the folders, and a folder swapped for a link between the two leads the write elsewhere. So
 * the write walks once: the folders below the one it starts from are each opened without following a link (those it
 * makes, too), and the file is created, written and put in place in the last folder opened. A link on the way is
 * refused; nothing is written outside the folders that were looked at, and no temporary file is left.
 */
namespace NorvoCallerFiles
{
	enum class EWriteResult : uint8
	{
		Written,
		/** Something has the file's name already, and it was not to be replaced. */
		NameTaken,
		/** The path was refused (a link below the folder, a folder named like an engine file): OutReason says why. */
		Refused,
		/** The system did not write it (no space, no permission, a name too long): OutReason says where. */
		Failed,
	};

	/**
	 * Writes Text as Filename (a full path below Folder, itself a full path), encoded as FFileHelper::SaveStringToFile
	 * encodes by default, through a temporary file beside it. Folder is reached as the file layer reaches it; below it
	 * no folder may be a link, and the missing ones are made, never one named like a file of the engine's, and removed
	 * again when the write fails. A link in the file's place is refused when bReplaceExisting, NameTaken otherwise.
	 */
	NORVOVIRTUALPRODUCTION_API EWriteResult SaveString(const FString& Text, const FString& Folder, const FString& Filename, bool bReplaceExisting, FString& OutReason);

	/** SaveString starting from a folder already opened (Base, whose path is its GetPath). */
	NORVOVIRTUALPRODUCTION_API EWriteResult SaveStringIn(FNorvoWriteFolder& Base, const FString& Text, const FString& Filename, bool bReplaceExisting, FString& OutReason);

	/** Text's bytes as FFileHelper::SaveStringToFile writes them by default: 7-bit text as it is, else UTF-16 after a byte-order mark. */
	NORVOVIRTUALPRODUCTION_API TArray<uint8> EncodeAsFileHelper(const FString& Text);
}
