#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

/** Which actors an actor iterator visits. */
enum class EActorIteratorFlags
{
	AllActors = 0x00000000,
	OnlyActiveLevels = 0x00000001,
	OnlySelectedActors = 0x00000002,
	SkipPendingKill = 0x00000004,
};
STANDIN_ENUM_FLAG_OPERATORS(EActorIteratorFlags)

/**
 * Visits the actors of a world that are a given class, in level order. The actors are taken when the iterator is
 * made: actors spawned meanwhile are not visited, and actors destroyed meanwhile are skipped.
 */
class ENGINE_API FActorIteratorBase
{
public:
	explicit operator bool() const { return Index < Actors.Num(); }
	bool operator!() const { return !(bool)*this; }
	AActor* operator*() const { return Actors[Index]; }
	AActor* operator->() const { return Actors[Index]; }
	UWorld* GetWorld() const { return World; }

protected:
	FActorIteratorBase(const UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags);
	void Advance();

private:
	bool IsVisitable(AActor* Actor) const;

	UWorld* World = nullptr;
	TArray<AActor*> Actors;
	int32 Index = -1;
	EActorIteratorFlags Flags;
};

class FActorIterator : public FActorIteratorBase
{
public:
	explicit FActorIterator(const UWorld* InWorld, EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill)
		: FActorIteratorBase(InWorld, AActor::StaticClass(), InFlags)
	{
	}
	FActorIterator& operator++()
	{
		Advance();
		return *this;
	}
};

template <typename ActorType>
class TActorIterator : public FActorIteratorBase
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass(), EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill)
		: FActorIteratorBase(InWorld, InClass, InFlags)
	{
	}
	ActorType* operator*() const { return CastChecked<ActorType>(FActorIteratorBase::operator*()); }
	ActorType* operator->() const { return CastChecked<ActorType>(FActorIteratorBase::operator->()); }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}
};

/** Range-for over the actors of a world: for (AFoo* Foo : TActorRange<AFoo>(World)). */
template <typename ActorType>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass(), EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill)
	{
		for (TActorIterator<ActorType> It(InWorld, InClass, InFlags); It; ++It)
		{
			Actors.Add(*It);
		}
	}
	auto begin() const { return Actors.begin(); }
	auto end() const { return Actors.end(); }

private:
	TArray<ActorType*> Actors;
};
