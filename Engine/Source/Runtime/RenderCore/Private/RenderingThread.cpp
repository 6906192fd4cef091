#include "RenderingThread.h"
#include "Modules/ModuleManager.h"

namespace
{
	TArray<FDeferredCleanupInterface*>& PendingObjects()
	{
		static TArray<FDeferredCleanupInterface*> Objects;
		return Objects;
	}
}

FPendingCleanupObjects::FPendingCleanupObjects()
{
	CleanupArray = MoveTemp(PendingObjects());
	PendingObjects().Reset();
}

FPendingCleanupObjects::~FPendingCleanupObjects()
{
	for (FDeferredCleanupInterface* Object : CleanupArray)
	{
		delete Object;
	}
}

void BeginCleanup(FDeferredCleanupInterface* CleanupObject)
{
	if (CleanupObject)
	{
		PendingObjects().Add(CleanupObject);
	}
}

FPendingCleanupObjects* GetPendingCleanupObjects()
{
	return new FPendingCleanupObjects();
}

IMPLEMENT_MODULE(FDefaultModuleImpl, RenderCore);
