/*
 * Lists a saved-takes folder's package files on a thread-pool worker and hands the game thread
 * only the ones it has not had before. Names already seen live in a shared FFound that the
 * worker's lambda holds its own reference to. Join waits for the future and moves its result into
 * Unclaimed, and Finish hands that out. Found is touched only after a Join, so the worker and the
 * game thread never use the names at the same time.
 */
#include "NorvoSavedTakesLister.h"

#include "Async/Async.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"

namespace
{
	/** The package files of Folder that Found has not had, added to it; the metadata text files beside them are passed over unread. */
	TArray<FString> ListNewPackageFiles(const FString& Folder, TSet<FString>& Found)
	{
		const FString& Extension = FPackageName::GetAssetPackageExtension();
		TArray<FString> New;
		IFileManager::Get().IterateDirectory(*Folder, [&](const TCHAR* Path, bool bIsDirectory)
		{
			// Compares the tail of the path to the extension without regard to case, so ".UASSET"
			// counts too.
			const int32 Length = FCString::Strlen(Path);
			if (!bIsDirectory && Length > Extension.Len() && FCString::Stricmp(Path + Length - Extension.Len(), *Extension) == 0)
			{
				bool bFoundBefore = false;
				// Names are keyed without their folder while full paths are returned. A name added
				// by an earlier listing or by MarkFound sets bFoundBefore and is skipped.
				Found.Add(FPaths::GetCleanFilename(Path), &bFoundBefore);
				if (!bFoundBefore)
				{
					New.Add(Path);
				}
			}
			return true;
		});
		return New;
	}
}

void FNorvoSavedTakesLister::Begin(const FString& Folder)
{
	SwitchTo(Folder);
	// Found is captured as a copy of the shared reference, so the set stays alive for as long as
	// the task runs.
	Listing = Async(EAsyncExecution::ThreadPool, [Found = Found, Folder]()
	{
		return ListNewPackageFiles(Folder, Found->Names);
	});
}

TArray<FString> FNorvoSavedTakesLister::Finish(const FString& Folder)
{
	// For example, calling Finish("B/") after Begin("A/") begins a listing of B; its SwitchTo
	// first joins A's listing and then drops everything found in A.
	if (!Listing.IsValid() || Found->Folder != Folder)
	{
		Begin(Folder);
	}
	Join();
	// Moving out leaves Unclaimed empty, so the next Finish returns only files found later.
	return MoveTemp(Unclaimed);
}

void FNorvoSavedTakesLister::MarkFound(const FString& Folder, const TArray<FString>& FileNames)
{
	SwitchTo(Folder);
	for (const FString& FileName : FileNames)
	{
		Found->Names.Add(FileName);
	}
}

void FNorvoSavedTakesLister::Join()
{
	if (Listing.IsValid())
	{
		// Get blocks until the worker has returned its list.
		Unclaimed.Append(Listing.Get());
		Listing.Reset();
	}
}

void FNorvoSavedTakesLister::SwitchTo(const FString& Folder)
{
	Join();
	if (Found->Folder != Folder)
	{
		Found->Folder = Folder;
		Found->Names.Reset();
		Unclaimed.Reset();
	}
}
