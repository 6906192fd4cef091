#pragma once

#include "CoreMinimal.h"

class IMediaTextureSample;

/**
 * The samples a player has decoded and not yet handed out. The media framework fetches on the game thread once a
 * frame, after the players ticked.
 */
class IMediaSamples
{
public:
	virtual ~IMediaSamples() {}

	/** The oldest video sample waiting, removed from the player's queue; false when none waits. */
	virtual bool FetchVideo(TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>& OutSample) { return false; }
	/** How many video samples wait. */
	virtual int32 NumVideoSamples() const { return 0; }
	/** Drops every waiting sample (on close, on seek). */
	virtual void FlushSamples() {}
};
