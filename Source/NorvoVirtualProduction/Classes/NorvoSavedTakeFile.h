#pragma once

#include "CoreMinimal.h"

class UObject;
class UPackage;

/**
 * How a saved take's package file takes its name. Several engines may save into one take folder (a shared take drive,
 * two editors of one project) with the same slate, take and start timecode: a name found free may be taken by another
 * engine before this one writes it. So the package is written whole under a temporary name of its own in the take's
 * folder, and then given its name in one step that never replaces a file of that name: one engine wins the name, the
 * other learns it lost and takes the next free name. An engine killed before that step leaves only its temporary file,
 * which no scan of the content takes for a package, and which a later start removes.
 */
namespace NorvoSavedTakeFile
{
	enum class EWriteResult : uint8
	{
		Written,
		/** Another file has the name: nothing was written under it, and nothing is left of this write. */
		NameTaken,
		Failed,
	};

	/** The extension of the temporary file a take is written to before it takes its name. */
	NORVOVIRTUALPRODUCTION_API extern const TCHAR* const TempExtension;

	/**
	 * Writes Package, whose asset is Asset, to File (a full path) without replacing anything there; OutReason says why
	 * when it fails. The package stays dirty unless it was written.
	 */
	NORVOVIRTUALPRODUCTION_API EWriteResult WriteWithoutReplacing(UPackage& Package, UObject& Asset, const FString& File, FString& OutReason);

	/**
	 * Of Files (names of files in Folder, as a listing of it gave them), removes the temporary files that saves cut short
	 * left (a killed engine) and that are older than Age: a save in progress on another engine is never that old.
	 */
	NORVOVIRTUALPRODUCTION_API void RemoveLeftovers(const FString& Folder, const TArray<FString>& Files, FTimespan Age);
}
