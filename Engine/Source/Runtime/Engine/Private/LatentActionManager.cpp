#include "Engine/LatentActionManager.h"
#include "LatentActions.h"
#include "UObject/Class.h"

void FLatentResponse::ExecuteLinks()
{
	const TArray<FExecutionInfo> Links = MoveTemp(LinksToExecute);
	LinksToExecute.Reset();
	for (const FExecutionInfo& Link : Links)
	{
		UObject* Target = Link.CallbackTarget.Get();
		UFunction* Function = Target && Link.ExecutionFunction != NAME_None ? Target->FindFunction(Link.ExecutionFunction) : nullptr;
		if (Function)
		{
			int32 LinkID = Link.LinkID;
			Target->ProcessEvent(Function, &LinkID);
		}
	}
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
		FLatentResponse Response(DeltaTime);
		bool bDone = false;
		if (!Entry.Object.IsValid())
		{
			Entry.Action->NotifyObjectDestroyed();
			bDone = true;
		}
		else
		{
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
		// As the engine does, the completion runs once a finished action is off the list: it may ask for the same
		// object and id again.
		Response.ExecuteLinks();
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
