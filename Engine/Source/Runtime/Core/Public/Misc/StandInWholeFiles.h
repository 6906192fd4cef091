#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

/**
 * How the stand-in writes its own files (config files, packages) whole or not at all: the new content goes to a
 * temporary file beside the old one, named by FPaths::CreateTempFilename as "<file>.<process><count>.tmp" (eight
 * hexadecimal digits each), which then takes the old file's place. A save that fails removes its temporary file; a
 * save cut short by a kill leaves it, and the next start finds it here.
 *
 * The name alone does not make a file a save's: whoever may write a file may choose its name. So a save marks its
 * temporary file as its own for as long as the save runs, with the owner's execute permission, which no file written
 * for its data is given (FFileHelper, an archive and every program that creates a data file create it without one),
 * and takes the mark off the file once it is in place. The new file keeps the permissions of the file it replaces.
 */
namespace StandInWholeFiles
{
	/** The temporary file a save of Filename writes first. */
	CORE_API FString MakeTempFilename(const FString& Filename);

	/**
	 * Saves Filename through a temporary file beside it: Write fills the temporary file and says whether every byte
	 * got there, then the temporary file replaces Filename (an existing one only when bReplaceExisting). Nothing is
	 * left behind when a step fails, and OutError names it.
	 */
	CORE_API bool Save(const FString& Filename, TFunctionRef<bool(const FString& TempFilename)> Write, FString& OutError, bool bReplaceExisting = true);

	/** A folder held open while the leftovers found in it are settled. */
	struct CORE_API FLeftoverFolder
	{
		explicit FLeftoverFolder(int32 InDescriptor);
		~FLeftoverFolder();
		FLeftoverFolder(const FLeftoverFolder&) = delete;
		FLeftoverFolder& operator=(const FLeftoverFolder&) = delete;

		int32 Descriptor;
	};

	/** A temporary file of a save that never finished, and the file that save was for. */
	struct FLeftover
	{
		FString TempFilename;
		FString Filename;
		/** The file carries a save's mark: a save wrote it. Without the mark it is only named like one. */
		bool bMarkedBySave = false;
		/**
		 * The folder it was found in, as the scan opened it: what is done to the leftover is done there, even if the
		 * folder's path is made to lead elsewhere meanwhile.
		 */
		TSharedPtr<FLeftoverFolder> Folder;
	};

	/** Takes a save's mark off a file that a finished save put in place; false when the file cannot be changed. */
	CORE_API bool RemoveSaveMark(const FString& Filename);

	/**
	 * The temporary files under Folder (and its subfolders) of saves that no process will finish: those of the naming
	 * above whose process has ended, or is this one (a process finishes its saves before it starts an engine again).
	 * A save of another engine still running on the same files is left to it. The scan never follows a link: a link
	 * below Folder may lead anywhere, and what lies there is no save of this folder's.
	 */
	CORE_API TArray<FLeftover> FindLeftovers(const FString& Folder);

	/** Removes a leftover from the folder it was found in; false when it is not there. */
	CORE_API bool RemoveLeftover(const FLeftover& Leftover);

	/** A leftover's text, read from the folder it was found in. */
	CORE_API bool ReadLeftover(const FLeftover& Leftover, FString& OutText);

	/** Finishes a save: the leftover takes its file's place in the folder it was found in, and loses its save's mark. */
	CORE_API bool FinishLeftover(const FLeftover& Leftover);
}
