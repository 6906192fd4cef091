#pragma once

#include "CoreMinimal.h"

/**
 * Something that must outlive the frames the renderer still uses it in: it is handed to BeginCleanup instead of being
 * deleted, and deleted once those frames are done.
 */
class RENDERCORE_API FDeferredCleanupInterface
{
public:
	virtual ~FDeferredCleanupInterface() {}
};

/** The objects handed to BeginCleanup since the set was last taken; deleting the set deletes them. */
class RENDERCORE_API FPendingCleanupObjects
{
public:
	FPendingCleanupObjects();
	~FPendingCleanupObjects();
	FPendingCleanupObjects(const FPendingCleanupObjects&) = delete;
	FPendingCleanupObjects& operator=(const FPendingCleanupObjects&) = delete;

	bool IsEmpty() const { return CleanupArray.Num() == 0; }

private:
	TArray<FDeferredCleanupInterface*> CleanupArray;
};

/**
 * Deletes the object once the renderer has finished the frames queued so far. The engine's frame takes the pending set
 * each frame and deletes it the frame after. Game thread only.
 */
extern RENDERCORE_API void BeginCleanup(FDeferredCleanupInterface* CleanupObject);

/** Hands the caller the pending set (to delete once the renderer is done with it) and starts a new one. */
extern RENDERCORE_API FPendingCleanupObjects* GetPendingCleanupObjects();
