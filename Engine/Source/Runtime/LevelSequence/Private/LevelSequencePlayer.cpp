/*
 * Lets a level sequence actor own and drive a player. CreateLevelSequencePlayer spawns a transient
 * actor with deferred construction, copies the settings into it and builds the player before
 * finishing the spawn. From then on, the actor's tick advances the player by each frame's delta
 * time, and the player finds its world through the actor that owns it.
 */
#include "LevelSequencePlayer.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"

ALevelSequenceActor::ALevelSequenceActor()
{
	PrimaryActorTick.bCanEverTick = true;
}

void ALevelSequenceActor::InitializePlayer(ULevelSequence* InSequence)
{
	// The actor is the player's outer, which is how GetWorld reaches the world; calling this again
	// replaces the actor's player with a new one.
	SequencePlayer = NewObject<ULevelSequencePlayer>(this, TEXT("AnimationPlayer"), RF_Transient);
	SequencePlayer->Initialize(InSequence, PlaybackSettings);
}

void ALevelSequenceActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (SequencePlayer)
	{
		SequencePlayer->Update(DeltaSeconds);
	}
}

ULevelSequencePlayer* ULevelSequencePlayer::CreateLevelSequencePlayer(UObject* WorldContextObject, ULevelSequence* LevelSequence, FMovieSceneSequencePlaybackSettings Settings, ALevelSequenceActor*& OutActor)
{
	OutActor = nullptr;
	// Without an engine, a world or a sequence, OutActor stays null and nothing is spawned.
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	if (!World || !LevelSequence)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	Parameters.ObjectFlags |= RF_Transient;
	// Deferring construction lets PlaybackSettings be set and the player made before
	// FinishSpawning, so the player is built with the caller's settings.
	Parameters.bDeferConstruction = true;
	ALevelSequenceActor* Actor = World->SpawnActor<ALevelSequenceActor>(Parameters);
	if (!Actor)
	{
		return nullptr;
	}
	Actor->PlaybackSettings = Settings;
	Actor->InitializePlayer(LevelSequence);
	Actor->FinishSpawning(FTransform::Identity);
	OutActor = Actor;
	return Actor->SequencePlayer;
}

UWorld* ULevelSequencePlayer::GetWorld() const
{
	const AActor* Actor = GetTypedOuter<AActor>();
	return Actor ? Actor->GetWorld() : nullptr;
}
