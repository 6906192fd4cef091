#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "MovieSceneSequencePlayer.h"
#include "LevelSequenceActor.generated.h"

class ULevelSequence;
class ULevelSequencePlayer;

/** An actor that plays a level sequence in its world. */
UCLASS(BlueprintType)
class LEVELSEQUENCE_API ALevelSequenceActor : public AActor
{
	GENERATED_BODY()

public:
	ALevelSequenceActor();

	UPROPERTY(Instanced, Transient, BlueprintReadOnly, Category = "Playback")
	ULevelSequencePlayer* SequencePlayer = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	FMovieSceneSequencePlaybackSettings PlaybackSettings;

	UFUNCTION(BlueprintCallable, Category = "Game|Cinematic")
	ULevelSequencePlayer* GetSequencePlayer() const { return SequencePlayer; }

	/** Makes the player for the sequence with the actor's playback settings. */
	void InitializePlayer(ULevelSequence* InSequence);

	void Tick(float DeltaSeconds) override;
};
