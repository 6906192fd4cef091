#pragma once

#include "CoreMinimal.h"
#include "Async/Future.h"

/**
 * The package files of a folder of saved takes, listed on a worker thread. A folder's names cost as many as it holds,
 * and a day of takes makes many: the game thread never walks them, it only takes the files a listing found that no
 * earlier listing of the folder had. For the game thread; while a listing runs, only the listing touches what was found.
 */
class FNorvoSavedTakesLister
{
public:
	/** Begins listing Folder (ending in "/") on a worker thread, once the listing begun before has ended. */
	void Begin(const FString& Folder);
	/**
	 * The package files (their paths) of Folder found since the last call, waiting for the listing begun last; when none
	 * of Folder was begun since, Folder is listed first (and waited for).
	 */
	TArray<FString> Finish(const FString& Folder);
	/** Counts these files (their names) of Folder as found already; what was found of another folder is forgotten. */
	void MarkFound(const FString& Folder, const TArray<FString>& FileNames);

private:
	struct FFound
	{
		FString Folder;
		TSet<FString> Names;
	};

	/** Waits for the running listing and keeps what it found new until Finish hands it out. */
	void Join();
	/** Makes Folder the one whose files are found; another folder's are forgotten. */
	void SwitchTo(const FString& Folder);

	TSharedRef<FFound, ESPMode::ThreadSafe> Found = MakeShared<FFound, ESPMode::ThreadSafe>();
	TFuture<TArray<FString>> Listing;
	TArray<FString> Unclaimed;
};
