#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/GCObject.h"

/**
 * Keeps garbage collection from running while alive (any thread may hold one). CollectGarbage on the game thread
 * waits for guards held by other threads; a collection requested while the game thread itself holds a guard is
 * skipped (and logged), as waiting would never end. TryCollectGarbage skips whenever a guard is held.
 */
class COREUOBJECT_API FGCScopeGuard
{
public:
	FGCScopeGuard();
	~FGCScopeGuard();
	FGCScopeGuard(const FGCScopeGuard&) = delete;
	FGCScopeGuard& operator=(const FGCScopeGuard&) = delete;
};

/** Scope in which this thread must not collect (an alias kept for engine code that names it so). */
typedef FGCScopeGuard FGCScopeLock;
