#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "IMediaTextureSample.h"
#include "Misc/ScopeLock.h"

/**
 * The video samples a player handed to one texture and the texture has not shown yet, oldest first. Filled on the
 * game thread by the player's facade and drained by the texture; guarded, as the engine's queue is lock-free.
 */
class MEDIAUTILS_API FMediaTextureSampleQueue
{
public:
	/** A queue this deep drops its oldest sample for a new one: a texture that falls behind shows the newest. */
	explicit FMediaTextureSampleQueue(int32 InMaxDepth = 4);

	bool Enqueue(const TSharedRef<IMediaTextureSample, ESPMode::ThreadSafe>& Sample);
	bool Dequeue(TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>& OutSample);
	bool Peek(TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>& OutSample) const;
	int32 Num() const;
	void RequestFlush();

private:
	mutable FCriticalSection Lock;
	TArray<TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>> Samples;
	int32 MaxDepth;
};

typedef FMediaTextureSampleQueue FMediaTextureSampleSink;
