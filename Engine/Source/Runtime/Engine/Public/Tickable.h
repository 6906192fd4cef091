#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

class UWorld;

/** Whether a tickable object ticks: always, never, or when IsTickable() says so. */
enum class ETickableTickType : uint8
{
	Conditional,
	Always,
	Never,
	NewObject,
};

/** An object outside the world that wants a call every frame. */
class ENGINE_API FTickableObjectBase
{
public:
	virtual ~FTickableObjectBase() {}

	virtual void Tick(float DeltaTime) = 0;
	/** Asked once, when the object joins the ticking list. */
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	/** Asked every frame for a Conditional object. */
	virtual bool IsTickable() const { return true; }
	virtual TStatId GetStatId() const = 0;
};

/**
 * Ticked by the engine every frame, after the game thread's queued tasks ran. An object joins the list when it is
 * made and leaves it when it is destroyed, also while the list is being ticked.
 */
class ENGINE_API FTickableGameObject : public FTickableObjectBase
{
public:
	FTickableGameObject();
	virtual ~FTickableGameObject();

	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual bool IsTickableWhenPaused() const { return false; }
	/** In the editor (outside play) only objects that say yes here tick. */
	virtual bool IsTickableInEditor() const { return false; }
	/** An object of one world ticks only with that world. */
	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }

	/** Ticks every registered object that wants ticking now; the engine calls this once per frame. */
	static void TickObjects(UWorld* World, int32 InTickType, bool bIsPaused, float DeltaSeconds);
	/** How many objects are registered (tests use it to see that one left). */
	STANDIN_TEST_HOOK static int32 GetNumTickableObjects();
};
