#include "MediaPlayerTimeSynchronizationSource.h"

#include "MediaPlayer.h"
#include "MediaSource.h"
#include "MediaTexture.h"
#include "Misc/App.h"

// The simulated cards' frames carry no timecode of their own: a playing input holds the frame of the engine's
// current timecode, which is what a card genlocked and timecoded with the engine delivers.

FFrameTime UMediaPlayerTimeSynchronizationSource::GetNewestSampleTime() const
{
	return IsReady() ? FFrameTime(FApp::GetTimecode().ToFrameNumber(GetFrameRate())) : FFrameTime();
}

FFrameTime UMediaPlayerTimeSynchronizationSource::GetOldestSampleTime() const
{
	return GetNewestSampleTime();
}

FFrameRate UMediaPlayerTimeSynchronizationSource::GetFrameRate() const
{
	return FApp::GetTimecodeFrameRate();
}

bool UMediaPlayerTimeSynchronizationSource::IsReady() const
{
	const UMediaPlayer* Player = MediaTexture ? MediaTexture->GetMediaPlayer() : nullptr;
	return MediaSource && Player && Player->IsPlaying();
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
