#include "MediaPlayerTimeSynchronizationSource.h"

#include "MediaPlayer.h"
#include "MediaPlayerFacade.h"
#include "MediaSource.h"
#include "MediaTexture.h"

// The samples are the frames the texture's player has fetched lately, by the timecodes the card stamped on them: a
// source whose frames carry no timecode has no samples to line up.

namespace MediaPlayerTimeSynchronizationSource
{
	/** The span and rate of the frames the playing player fetched lately; false when it has none or does not play. */
	bool GetBufferedFrames(const UMediaSource* MediaSource, const UMediaTexture* MediaTexture, FFrameNumber& OutOldest, FFrameNumber& OutNewest, FFrameRate& OutRate)
	{
		const UMediaPlayer* Player = MediaTexture ? MediaTexture->GetMediaPlayer() : nullptr;
		return MediaSource && Player && Player->IsPlaying() && Player->GetPlayerFacade()->GetBufferedVideoFrames(OutOldest, OutNewest, OutRate);
	}
}

FFrameTime UMediaPlayerTimeSynchronizationSource::GetNewestSampleTime() const
{
	FFrameNumber Oldest;
	FFrameNumber Newest;
	FFrameRate Rate;
	return MediaPlayerTimeSynchronizationSource::GetBufferedFrames(MediaSource, MediaTexture, Oldest, Newest, Rate) ? FFrameTime(Newest) : FFrameTime();
}

FFrameTime UMediaPlayerTimeSynchronizationSource::GetOldestSampleTime() const
{
	FFrameNumber Oldest;
	FFrameNumber Newest;
	FFrameRate Rate;
	return MediaPlayerTimeSynchronizationSource::GetBufferedFrames(MediaSource, MediaTexture, Oldest, Newest, Rate) ? FFrameTime(Oldest) : FFrameTime();
}

FFrameRate UMediaPlayerTimeSynchronizationSource::GetFrameRate() const
{
	FFrameNumber Oldest;
	FFrameNumber Newest;
	FFrameRate Rate;
	return MediaPlayerTimeSynchronizationSource::GetBufferedFrames(MediaSource, MediaTexture, Oldest, Newest, Rate) ? Rate : FFrameRate();
}

bool UMediaPlayerTimeSynchronizationSource::IsReady() const
{
	FFrameNumber Oldest;
	FFrameNumber Newest;
	FFrameRate Rate;
	return MediaPlayerTimeSynchronizationSource::GetBufferedFrames(MediaSource, MediaTexture, Oldest, Newest, Rate);
}

bool UMediaPlayerTimeSynchronizationSource::Open(const FTimeSynchronizationOpenData& OpenData)
{
	return MediaSource && MediaTexture;
}

void UMediaPlayerTimeSynchronizationSource::Close()
{
}

FString UMediaPlayerTimeSynchronizationSource::GetDisplayName() const
{
	return MediaSource ? MediaSource->GetName() : FString(TEXT("[No media source]"));
}
