#pragma once

#include "CoreMinimal.h"

/** Where a player stands with its media. */
enum class EMediaState
{
	Closed,
	Error,
	Paused,
	Playing,
	Preparing,
	Stopped,
};

/** Playback controls of a player. */
class IMediaControls
{
public:
	virtual EMediaState GetState() const = 0;
	virtual bool IsLooping() const = 0;
	virtual bool SetLooping(bool Looping) = 0;
	virtual float GetRate() const = 0;
	virtual bool SetRate(float Rate) = 0;
	virtual FTimespan GetTime() const = 0;
	virtual FTimespan GetDuration() const = 0;

protected:
	virtual ~IMediaControls() {}
};
