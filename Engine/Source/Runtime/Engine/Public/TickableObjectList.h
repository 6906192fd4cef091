#pragma once

#include "CoreMinimal.h"
#include "Tickable.h"
#include <mutex>

/**
 * The registered objects of one kind of tickable (game or editor). Objects join and leave from any thread; the list
 * is ticked on the game thread. An object's tick type is asked once it is fully made, at the first tick after it
 * joined. While ticking, objects that join wait for the next tick and objects that leave leave holes, so the list
 * keeps its length and the lock is not held during the calls (a tick may wait on a thread that makes objects).
 */
class ENGINE_API FTickableObjectList
{
public:
	void Add(FTickableObjectBase* Object);
	void Remove(FTickableObjectBase* Object);
	int32 Num();

	/** Ticks every listed object that ShouldTick allows, given its tick type; a tick started from a tick does nothing. */
	void Tick(float DeltaSeconds, TFunctionRef<bool(FTickableObjectBase& Object, ETickableTickType TickType)> ShouldTick);

private:
	std::recursive_mutex Mutex;
	TArray<FTickableObjectBase*> NewObjects;
	TArray<FTickableObjectBase*> Objects;
	TArray<ETickableTickType> TickTypes;
	bool bIsTicking = false;
};
