#pragma once

#include "CoreMinimal.h"

class IMediaControls;
class IMediaOptions;
class IMediaSamples;

/**
 * A media player plug-in's player: opens a URL, reports its events to the event sink it was made with and hands its
 * decoded samples to the media framework. The framework ticks it on the game thread: TickInput before the engine's
 * tick (events), TickFetch after it (samples).
 */
class IMediaPlayer
{
public:
	virtual ~IMediaPlayer() {}

	virtual void Close() = 0;
	virtual IMediaControls& GetControls() = 0;
	/** Diagnostic text about the open media. */
	virtual FString GetInfo() const = 0;
	/** The name of the plug-in the player belongs to. */
	virtual FName GetPlayerName() const = 0;
	virtual IMediaSamples& GetSamples() = 0;
	virtual FString GetStats() const = 0;
	virtual FString GetUrl() const = 0;
	/** Starts opening the URL; the outcome arrives as MediaOpened or MediaOpenFailed. False when it could not start. */
	virtual bool Open(const FString& Url, const IMediaOptions* Options) = 0;

	virtual void TickInput(FTimespan DeltaTime, FTimespan Timecode) {}
	virtual void TickFetch(FTimespan DeltaTime, FTimespan Timecode) {}
};
