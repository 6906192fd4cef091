/*
 * Drives playback of a sequence in seconds. Initialize sets the sequence, the settings and the
 * start position; the play controls switch the status and fire events. Update advances the
 * position each tick, wrapping for loops or finishing at the end. The duration comes from the
 * playback range and tick resolution of the sequence's movie scene.
 */
#include "MovieSceneSequencePlayer.h"
#include "MovieScene.h"
#include "MovieSceneSequence.h"
#include "MovieSceneTimeHelpers.h"

void UMovieSceneSequencePlayer::Initialize(UMovieSceneSequence* InSequence, const FMovieSceneSequencePlaybackSettings& InSettings)
{
	Sequence = InSequence;
	PlaybackSettings = InSettings;
	PositionSeconds = InSettings.StartTime;
	Status = EMovieScenePlayerStatus::Stopped;
	if (InSettings.bAutoPlay)
	{
		Play();
	}
}

float UMovieSceneSequencePlayer::GetDurationSeconds() const
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		return 0.f;
	}
	const TRange<FFrameNumber> Range = MovieScene->GetPlaybackRange();
	if (!Range.HasLowerBound() || !Range.HasUpperBound())
	{
		return 0.f;
	}
	// Divides discrete frames by frames per second. For example, [0;250[ at a tick resolution of
	// 25 per second gives 10 seconds.
	return (float)(UE::MovieScene::DiscreteSize(Range) / MovieScene->GetTickResolution().AsDecimal());
}

void UMovieSceneSequencePlayer::Play()
{
	CurrentNumLoops = 0;
	Status = EMovieScenePlayerStatus::Playing;
	OnPlay.Broadcast();
}

void UMovieSceneSequencePlayer::PlayLooping(int32 NumLoops)
{
	PlaybackSettings.LoopCount.Value = NumLoops;
	Play();
}

void UMovieSceneSequencePlayer::Pause()
{
	if (Status == EMovieScenePlayerStatus::Playing)
	{
		Status = EMovieScenePlayerStatus::Paused;
	}
}

void UMovieSceneSequencePlayer::Stop()
{
	const bool bWasRunning = Status != EMovieScenePlayerStatus::Stopped;
	Status = EMovieScenePlayerStatus::Stopped;
	PositionSeconds = 0.f;
	CurrentNumLoops = 0;
	if (bWasRunning)
	{
		OnStop.Broadcast();
	}
}

void UMovieSceneSequencePlayer::Update(float DeltaSeconds)
{
	if (Status != EMovieScenePlayerStatus::Playing)
	{
		return;
	}
	const float Duration = GetDurationSeconds();
	PositionSeconds += DeltaSeconds * PlaybackSettings.PlayRate;
	// Each pass subtracts one duration, so a large step can wrap several times. A negative loop
	// count repeats forever, and a zero duration ends at once instead of looping.
	while (PositionSeconds >= Duration)
	{
		const int32 Loops = PlaybackSettings.LoopCount.Value;
		if (Duration > 0.f && (Loops < 0 || CurrentNumLoops < Loops))
		{
			++CurrentNumLoops;
			PositionSeconds -= Duration;
			continue;
		}
		// The end of the last run.
		if (PlaybackSettings.bPauseAtEnd)
		{
			PositionSeconds = Duration;
			Status = EMovieScenePlayerStatus::Paused;
		}
		else
		{
			Status = EMovieScenePlayerStatus::Stopped;
			PositionSeconds = 0.f;
			CurrentNumLoops = 0;
			OnStop.Broadcast();
		}
		OnFinished.Broadcast();
		return;
	}
}
