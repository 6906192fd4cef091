#pragma once

#include "CoreMinimal.h"

/** Something the media clock ticks at the stages of each frame. */
class IMediaClockSink
{
public:
	virtual ~IMediaClockSink() {}

	/** Before the engine's tick: players report what happened. */
	virtual void TickInput(FTimespan DeltaTime, FTimespan Timecode) {}
	/** After the engine's tick: players hand out their samples. */
	virtual void TickFetch(FTimespan DeltaTime, FTimespan Timecode) {}
	/** After the frame was rendered: textures take their newest frames. */
	virtual void TickRender(FTimespan DeltaTime, FTimespan Timecode) {}
	virtual void TickOutput(FTimespan DeltaTime, FTimespan Timecode) {}
};

/** The media framework's clock: ticks its sinks once a frame, in the order they were added. */
class IMediaClock
{
public:
	/** The sink is held weakly: it leaves the clock when its last reference goes. */
	virtual void AddSink(const TSharedRef<IMediaClockSink, ESPMode::ThreadSafe>& Sink) = 0;
	virtual FTimespan GetTimecode() = 0;
	virtual void RemoveSink(const TSharedRef<IMediaClockSink, ESPMode::ThreadSafe>& Sink) = 0;

protected:
	virtual ~IMediaClock() {}
};
