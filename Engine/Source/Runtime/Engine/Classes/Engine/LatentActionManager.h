#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"
#include "LatentActionManager.generated.h"

class FPendingLatentAction;

/** Where a latent action reports its completion: the function to call on the target, with the linkage, and its id. */
USTRUCT(BlueprintType)
struct ENGINE_API FLatentActionInfo
{
	GENERATED_BODY()

	FLatentActionInfo() {}
	FLatentActionInfo(int32 InLinkage, int32 InUUID, const TCHAR* InFunctionName, UObject* InCallbackTarget)
		: Linkage(InLinkage), UUID(InUUID), ExecutionFunction(InFunctionName), CallbackTarget(InCallbackTarget)
	{
	}

	UPROPERTY(meta = (NeedsLatentFixup = true))
	int32 Linkage = -1;

	UPROPERTY()
	int32 UUID = -1;

	UPROPERTY()
	FName ExecutionFunction;

	UPROPERTY(meta = (LatentCallbackTarget = true))
	UObject* CallbackTarget = nullptr;
};

/**
 * The latent actions of a world, by the object they belong to and their id. The world processes them every frame;
 * an action whose object is gone is dropped.
 */
class ENGINE_API FLatentActionManager
{
public:
	FLatentActionManager() = default;
	~FLatentActionManager();
	FLatentActionManager(const FLatentActionManager&) = delete;
	FLatentActionManager& operator=(const FLatentActionManager&) = delete;

	/** Updates the actions of InObject (every object's when null); those done are removed. */
	void ProcessLatentActions(UObject* InObject, float DeltaTime);

	/** The pending action of that object and id, or null. */
	template <typename TActionType>
	TActionType* FindExistingAction(UObject* InActionObject, int32 UUID)
	{
		return static_cast<TActionType*>(FindExistingActionInternal(InActionObject, UUID));
	}

	/** Adds an action; the manager owns it from now on. */
	void AddNewAction(UObject* InActionObject, int32 UUID, FPendingLatentAction* NewAction);

	/** Aborts and removes every action of the object. */
	void RemoveActionsForObject(TWeakObjectPtr<UObject> InObject);

	int32 GetNumActionsForObject(TWeakObjectPtr<UObject> InObject);

	/** Aborts and removes every action (the world is going away). */
	STANDIN_TEST_HOOK void StandInRemoveAllActions();

private:
	FPendingLatentAction* FindExistingActionInternal(UObject* InActionObject, int32 UUID);

	struct FEntry
	{
		TWeakObjectPtr<UObject> Object;
		int32 UUID = 0;
		FPendingLatentAction* Action = nullptr;
	};
	TArray<FEntry> Entries;
	/** Guards against an action's completion touching the list while it is walked. */
	bool bProcessing = false;
};
