#include "Tickable.h"
#include "Engine/World.h"
#include <mutex>

namespace
{
	/** The registered objects. Objects join from any thread; the list is ticked on the game thread. */
	struct FTickableGameObjects
	{
		std::recursive_mutex Mutex;
		/** Objects that joined since the last tick; their tick type is asked once they are fully made. */
		TArray<FTickableGameObject*> NewObjects;
		TArray<FTickableGameObject*> Objects;
		TArray<ETickableTickType> TickTypes;
		bool bIsTicking = false;

		static FTickableGameObjects& Get()
		{
			static FTickableGameObjects* Singleton = new FTickableGameObjects();
			return *Singleton;
		}
	};
}

FTickableGameObject::FTickableGameObject()
{
	FTickableGameObjects& Statics = FTickableGameObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	Statics.NewObjects.Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
	FTickableGameObjects& Statics = FTickableGameObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	Statics.NewObjects.Remove(this);
	const int32 Index = Statics.Objects.Find(this);
	if (Index != INDEX_NONE)
	{
		if (Statics.bIsTicking)
		{
			// Leaves a hole the running tick skips and closes afterwards.
			Statics.Objects[Index] = nullptr;
		}
		else
		{
			Statics.Objects.RemoveAt(Index);
			Statics.TickTypes.RemoveAt(Index);
		}
	}
}

int32 FTickableGameObject::GetNumTickableObjects()
{
	FTickableGameObjects& Statics = FTickableGameObjects::Get();
	std::lock_guard<std::recursive_mutex> Lock(Statics.Mutex);
	int32 Count = Statics.NewObjects.Num();
	for (FTickableGameObject* Object : Statics.Objects)
	{
		Count += Object ? 1 : 0;
	}
	return Count;
}

void FTickableGameObject::TickObjects(UWorld* World, int32 InTickType, bool bIsPaused, float DeltaSeconds)
{
	FTickableGameObjects& Statics = FTickableGameObjects::Get();
	std::unique_lock<std::recursive_mutex> Lock(Statics.Mutex);
	if (Statics.bIsTicking)
	{
		return;
	}

	for (FTickableGameObject* NewObject : Statics.NewObjects)
	{
		const ETickableTickType TickType = NewObject->GetTickableTickType();
		if (TickType != ETickableTickType::Never)
		{
			Statics.Objects.Add(NewObject);
			Statics.TickTypes.Add(TickType);
		}
	}
	Statics.NewObjects.Reset();

	// The editor ticks what asks to tick in the editor; game objects tick while a game or play-in-editor world plays.
	const bool bEditor = GIsEditor;
	const bool bGameWorldPlays = World && World->IsGameWorld();
	Statics.bIsTicking = true;
	// While ticking, objects that join wait in NewObjects and objects that leave leave holes, so the list keeps its
	// length and the lock need not be held during the calls (a tick may wait on a thread that makes objects).
	const int32 Count = Statics.Objects.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTickableGameObject* Object = Statics.Objects[Index];
		const ETickableTickType TickType = Statics.TickTypes[Index];
		if (!Object)
		{
			continue;
		}
		Lock.unlock();
		const bool bWantsTick = TickType == ETickableTickType::Always || Object->IsTickable();
		const bool bAllowedInGame = !bIsPaused || Object->IsTickableWhenPaused();
		const bool bAllowedNow = bEditor ? (Object->IsTickableInEditor() || (bGameWorldPlays && bAllowedInGame)) : bAllowedInGame;
		UWorld* ObjectWorld = Object->GetTickableGameObjectWorld();
		const bool bSameWorld = !World || !ObjectWorld || ObjectWorld == World;
		if (bWantsTick && bAllowedNow && bSameWorld)
		{
			Object->Tick(DeltaSeconds);
		}
		Lock.lock();
	}
	Statics.bIsTicking = false;

	for (int32 Index = Statics.Objects.Num() - 1; Index >= 0; --Index)
	{
		if (!Statics.Objects[Index])
		{
			Statics.Objects.RemoveAt(Index);
			Statics.TickTypes.RemoveAt(Index);
		}
	}
}
