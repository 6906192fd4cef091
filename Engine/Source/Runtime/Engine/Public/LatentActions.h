#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

/** What an update of a latent action answers: whether it is done, and the completions to call. */
class ENGINE_API FLatentResponse
{
public:
	explicit FLatentResponse(float InDeltaTime) : DeltaTime(InDeltaTime) {}

	FLatentResponse& DoneIf(bool Condition)
	{
		bRemoveAction = bRemoveAction || Condition;
		return *this;
	}

	/** Calls the execution function on the target with the linkage, once the action is off the manager's list. */
	FLatentResponse& TriggerLink(FName ExecutionFunction, int32 LinkID, FWeakObjectPtr CallbackTarget)
	{
		LinksToExecute.Add(FExecutionInfo{ExecutionFunction, LinkID, CallbackTarget});
		return *this;
	}

	/** When Condition holds, the action is done and its completion is called. */
	FLatentResponse& FinishAndTriggerIf(bool Condition, FName ExecutionFunction, int32 LinkID, FWeakObjectPtr CallbackTarget)
	{
		if (Condition)
		{
			bRemoveAction = true;
			TriggerLink(ExecutionFunction, LinkID, CallbackTarget);
		}
		return *this;
	}

	float ElapsedTime() const { return DeltaTime; }
	bool IsDone() const { return bRemoveAction; }

	struct FExecutionInfo
	{
		FName ExecutionFunction;
		int32 LinkID = 0;
		FWeakObjectPtr CallbackTarget;
	};
	/** Calls the links asked for (the manager does, after it removed a finished action). */
	STANDIN_TEST_HOOK void ExecuteLinks();

private:
	TArray<FExecutionInfo> LinksToExecute;
	float DeltaTime = 0.f;
	bool bRemoveAction = false;
};

/** One latent action: updated every frame until it reports done. */
class ENGINE_API FPendingLatentAction
{
public:
	virtual ~FPendingLatentAction() = default;
	virtual void UpdateOperation(FLatentResponse& Response) { Response.DoneIf(true); }
	virtual void NotifyObjectDestroyed() {}
	virtual void NotifyActionAborted() {}
};
