#pragma once

#include "CoreMinimal.h"

/** What a media player reports about its media. */
enum class EMediaEvent
{
	MediaBuffering,
	MediaClosed,
	MediaConnecting,
	MediaOpened,
	MediaOpenFailed,
	PlaybackEndReached,
	PlaybackResumed,
	PlaybackSuspended,
	SeekCompleted,
	TracksChanged,
	MetadataChanged,
};

/** Receives a player's events; players may report from any thread. */
class IMediaEventSink
{
public:
	virtual void ReceiveMediaEvent(EMediaEvent Event) = 0;

protected:
	virtual ~IMediaEventSink() {}
};
