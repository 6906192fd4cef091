#include "Tickable.h"
#include "Engine/World.h"
#include "TickableObjectList.h"

namespace
{
	FTickableObjectList& GetTickableGameObjects()
	{
		static FTickableObjectList* Singleton = new FTickableObjectList();
		return *Singleton;
	}
}

FTickableGameObject::FTickableGameObject()
{
	GetTickableGameObjects().Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
	GetTickableGameObjects().Remove(this);
}

int32 FTickableGameObject::GetNumTickableObjects()
{
	return GetTickableGameObjects().Num();
}

void FTickableGameObject::TickObjects(UWorld* World, int32 InTickType, bool bIsPaused, float DeltaSeconds)
{
	// The editor ticks what asks to tick in the editor; game objects tick while a game or play-in-editor world plays.
	const bool bEditor = GIsEditor;
	const bool bGameWorldPlays = World && World->IsGameWorld();
	GetTickableGameObjects().Tick(DeltaSeconds, [World, bIsPaused, bEditor, bGameWorldPlays](FTickableObjectBase& Base, ETickableTickType TickType)
	{
		FTickableGameObject& Object = static_cast<FTickableGameObject&>(Base);
		const bool bWantsTick = TickType == ETickableTickType::Always || Object.IsTickable();
		const bool bAllowedInGame = !bIsPaused || Object.IsTickableWhenPaused();
		const bool bAllowedNow = bEditor ? (Object.IsTickableInEditor() || (bGameWorldPlays && bAllowedInGame)) : bAllowedInGame;
		UWorld* ObjectWorld = Object.GetTickableGameObjectWorld();
		const bool bSameWorld = !World || !ObjectWorld || ObjectWorld == World;
		return bWantsTick && bAllowedNow && bSameWorld;
	});
}
