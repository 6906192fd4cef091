#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSequencePlayer.h"
#include "LevelSequencePlayer.generated.h"

class ALevelSequenceActor;
class ULevelSequence;

/** Plays a level sequence in a world; it belongs to a level sequence actor, which moves it on every frame. */
UCLASS(BlueprintType)
class LEVELSEQUENCE_API ULevelSequencePlayer : public UMovieSceneSequencePlayer
{
	GENERATED_BODY()

public:
	/**
	 * Spawns a level sequence actor in the context object's world that plays LevelSequence with the settings; its
	 * player, or null without a world or a sequence.
	 */
	UFUNCTION(BlueprintCallable, Category = "Game|Cinematic", meta = (WorldContext = "WorldContextObject", DynamicOutputParam = "OutActor"))
	static ULevelSequencePlayer* CreateLevelSequencePlayer(UObject* WorldContextObject, ULevelSequence* LevelSequence, FMovieSceneSequencePlaybackSettings Settings, ALevelSequenceActor*& OutActor);

	UWorld* GetWorld() const override;
};
