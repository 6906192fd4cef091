#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MovieSceneSequencePlayer.generated.h"

class UMovieSceneSequence;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMovieSceneSequencePlayerEvent);

/** Where a player stands. */
namespace EMovieScenePlayerStatus
{
	enum Type
	{
		Stopped,
		Playing,
		Scrubbing,
		Jumping,
		Stepping,
		Paused,
		MAX
	};
}

/** How many times a sequence plays again after its first run; -1 for ever. */
USTRUCT(BlueprintType)
struct MOVIESCENE_API FMovieSceneSequenceLoopCount
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	int32 Value = 0;
};

/** How a sequence player plays. */
USTRUCT(BlueprintType)
struct MOVIESCENE_API FMovieSceneSequencePlaybackSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bAutoPlay = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	FMovieSceneSequenceLoopCount LoopCount;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	float PlayRate = 1.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	float StartTime = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bRandomStartTime = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bRestoreState = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bDisableMovementInput = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bDisableLookAtInput = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bHidePlayer = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bHideHud = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bDisableCameraCuts = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Playback")
	bool bPauseAtEnd = false;
};

/**
 * Plays a sequence over its playback range in engine time: Update moves it on (its owner calls it every frame), a
 * run that reaches the end loops as many times as asked and then stops.
 */
UCLASS(BlueprintType)
class MOVIESCENE_API UMovieSceneSequencePlayer : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	void Play();

	/** Plays, then plays again NumLoops times (-1: for ever). */
	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	void PlayLooping(int32 NumLoops = -1);

	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	void Pause();

	/** Stops and goes back to the start. */
	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	void Stop();

	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	bool IsPlaying() const { return Status == EMovieScenePlayerStatus::Playing; }

	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	bool IsPaused() const { return Status == EMovieScenePlayerStatus::Paused; }

	UFUNCTION(BlueprintCallable, Category = "Sequencer|Player")
	UMovieSceneSequence* GetSequence() const { return Sequence; }

	/** Seconds into the playback range. */
	float GetCurrentTimeSeconds() const { return PositionSeconds; }
	/** The length of the playback range in seconds (0 without a movie scene). */
	float GetDurationSeconds() const;

	void Initialize(UMovieSceneSequence* InSequence, const FMovieSceneSequencePlaybackSettings& InSettings);
	/** Moves playback on by DeltaSeconds of engine time. */
	void Update(float DeltaSeconds);

	UPROPERTY(BlueprintAssignable, Category = "Sequencer|Player")
	FOnMovieSceneSequencePlayerEvent OnPlay;

	UPROPERTY(BlueprintAssignable, Category = "Sequencer|Player")
	FOnMovieSceneSequencePlayerEvent OnStop;

	UPROPERTY(BlueprintAssignable, Category = "Sequencer|Player")
	FOnMovieSceneSequencePlayerEvent OnFinished;

protected:
	UPROPERTY()
	UMovieSceneSequence* Sequence = nullptr;

	UPROPERTY()
	FMovieSceneSequencePlaybackSettings PlaybackSettings;

private:
	TEnumAsByte<EMovieScenePlayerStatus::Type> Status = EMovieScenePlayerStatus::Stopped;
	float PositionSeconds = 0.f;
	int32 CurrentNumLoops = 0;
};
