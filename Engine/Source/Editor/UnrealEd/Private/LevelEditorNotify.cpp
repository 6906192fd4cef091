/*
 * Holds one process-wide handler for map-change notices. StandInSetLevelEditorMapChangedHandler
 * replaces it, NotifyLevelEditorMapChanged calls it, and a mutex guards it.
 */
#include "LevelEditorNotify.h"
#include <mutex>

namespace
{
	std::mutex& GetLevelEditorHandlerLock()
	{
		static std::mutex Lock;
		return Lock;
	}

	TFunction<void(UWorld*, EMapChangeType)>& GetLevelEditorMapChangedHandler()
	{
		static TFunction<void(UWorld*, EMapChangeType)> Handler;
		return Handler;
	}
}

void StandInSetLevelEditorMapChangedHandler(TFunction<void(UWorld*, EMapChangeType)> Handler)
{
	std::lock_guard<std::mutex> Guard(GetLevelEditorHandlerLock());
	GetLevelEditorMapChangedHandler() = MoveTemp(Handler);
}

void NotifyLevelEditorMapChanged(UWorld* World, EMapChangeType MapChangeType)
{
	// The handler is copied under the lock and called outside it, so it can replace itself without
	// a deadlock on the non-recursive mutex.
	TFunction<void(UWorld*, EMapChangeType)> Handler;
	{
		std::lock_guard<std::mutex> Guard(GetLevelEditorHandlerLock());
		Handler = GetLevelEditorMapChangedHandler();
	}
	// With no handler set, the notice is dropped.
	if (Handler)
	{
		Handler(World, MapChangeType);
	}
}
