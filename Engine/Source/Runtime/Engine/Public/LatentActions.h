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

	/** Calls the execution function on the target with the linkage. */
	FLatentResponse& TriggerLink(FName ExecutionFunction, int32 LinkID, FWeakObjectPtr CallbackTarget);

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

private:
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
