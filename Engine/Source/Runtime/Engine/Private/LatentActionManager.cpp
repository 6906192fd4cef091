#include "Engine/LatentActionManager.h"
#include "LatentActions.h"
#include "UObject/Class.h"

FLatentResponse& FLatentResponse::TriggerLink(FName ExecutionFunction, int32 LinkID, FWeakObjectPtr CallbackTarget)
{
	UObject* Target = CallbackTarget.Get();
	if (Target && ExecutionFunction != NAME_None)
	{
		if (UFunction* Function = Target->FindFunction(ExecutionFunction))
		{
			Target->ProcessEvent(Function, &LinkID);
		}
	}
	return *this;
}

FLatentActionManager::~FLatentActionManager()
{
	StandInRemoveAllActions();
}

void FLatentActionManager::ProcessLatentActions(UObject* InObject, float DeltaTime)
{
	if (bProcessing)
	{
		return;
	}
	bProcessing = true;
	// The actions present now; an action a completion adds waits for the next frame.
	TArray<FEntry> Current = Entries;
	for (const FEntry& Entry : Current)
	{
		if (InObject && Entry.Object.Get() != InObject)
		{
			continue;
		}
		const int32 Index = Entries.IndexOfByPredicate([&Entry](const FEntry& Candidate) { return Candidate.Action == Entry.Action; });
		if (Index == INDEX_NONE)
		{
			continue;
		}
		bool bDone = false;
		if (!Entry.Object.IsValid())
		{
			Entry.Action->NotifyObjectDestroyed();
			bDone = true;
		}
		else
		{
			// Removed before the update: a completion that asks for the same object and id again is free to.
			FLatentResponse Response(DeltaTime);
			Entry.Action->UpdateOperation(Response);
			bDone = Response.IsDone();
		}
		if (bDone)
		{
			const int32 DoneIndex = Entries.IndexOfByPredicate([&Entry](const FEntry& Candidate) { return Candidate.Action == Entry.Action; });
			if (DoneIndex != INDEX_NONE)
			{
				Entries.RemoveAt(DoneIndex);
			}
			delete Entry.Action;
		}
	}
	bProcessing = false;
}

FPendingLatentAction* FLatentActionManager::FindExistingActionInternal(UObject* InActionObject, int32 UUID)
{
	for (const FEntry& Entry : Entries)
	{
		if (Entry.Object.Get() == InActionObject && Entry.UUID == UUID)
		{
			return Entry.Action;
		}
	}
	return nullptr;
}

void FLatentActionManager::AddNewAction(UObject* InActionObject, int32 UUID, FPendingLatentAction* NewAction)
{
	if (NewAction)
	{
		Entries.Add(FEntry{InActionObject, UUID, NewAction});
	}
}

void FLatentActionManager::RemoveActionsForObject(TWeakObjectPtr<UObject> InObject)
{
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index].Object == InObject)
		{
			FPendingLatentAction* Action = Entries[Index].Action;
			Entries.RemoveAt(Index);
			Action->NotifyActionAborted();
			delete Action;
		}
	}
}

int32 FLatentActionManager::GetNumActionsForObject(TWeakObjectPtr<UObject> InObject)
{
	int32 Count = 0;
	for (const FEntry& Entry : Entries)
	{
		Count += Entry.Object == InObject ? 1 : 0;
	}
	return Count;
}

void FLatentActionManager::StandInRemoveAllActions()
{
	TArray<FEntry> Removed = MoveTemp(Entries);
	Entries.Reset();
	for (const FEntry& Entry : Removed)
	{
		Entry.Action->NotifyActionAborted();
		delete Entry.Action;
	}
}
