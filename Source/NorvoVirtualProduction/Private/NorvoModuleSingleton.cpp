#include "NorvoModuleSingleton.h"

#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"

namespace
{
	FCriticalSection ReleasesLock;

	TArray<TFunction<void()>>& Releases()
	{
		static TArray<TFunction<void()>> Made;
		return Made;
	}
}

void NorvoModuleSingletons::OnMade(TFunction<void()> Release)
{
	FScopeLock Lock(&ReleasesLock);
	Releases().Add(MoveTemp(Release));
}

void NorvoModuleSingletons::ReleaseAll()
{
	TArray<TFunction<void()>> Made;
	{
		FScopeLock Lock(&ReleasesLock);
		Made = MoveTemp(Releases());
		Releases().Reset();
	}
	for (TFunction<void()>& Release : Made)
	{
		Release();
	}
}
