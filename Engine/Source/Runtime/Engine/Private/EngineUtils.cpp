#include "EngineUtils.h"

FActorIteratorBase::FActorIteratorBase(const UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags)
	: World(const_cast<UWorld*>(InWorld))
	, Flags(InFlags)
{
	if (World && InClass)
	{
		TArray<AActor*> All;
		World->GetAllActors(All);
		for (AActor* Actor : All)
		{
			if (Actor->IsA(InClass))
			{
				Actors.Add(Actor);
			}
		}
	}
	Advance();
}

bool FActorIteratorBase::IsVisitable(AActor* Actor) const
{
	if (!IsValid(Actor))
	{
		return false;
	}
	if (!!(Flags & EActorIteratorFlags::SkipPendingKill) && Actor->IsPendingKillPending())
	{
		return false;
	}
	return true;
}

void FActorIteratorBase::Advance()
{
	++Index;
	while (Index < Actors.Num() && !IsVisitable(Actors[Index]))
	{
		++Index;
	}
}
