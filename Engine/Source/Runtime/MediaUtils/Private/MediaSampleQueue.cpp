/*
 * Implements a bounded first-in-first-out queue of video samples, guarded by one lock so one
 * thread can fill it while another drains it. A full queue drops its oldest sample for each new
 * one, and Enqueue always returns true.
 */
#include "MediaSampleQueue.h"

// Depth is clamped to at least 1, because with 0 the drop loop in Enqueue would try to remove from
// an empty array.
FMediaTextureSampleQueue::FMediaTextureSampleQueue(int32 InMaxDepth)
	: MaxDepth(FMath::Max(1, InMaxDepth))
{
}

bool FMediaTextureSampleQueue::Enqueue(const TSharedRef<IMediaTextureSample, ESPMode::ThreadSafe>& Sample)
{
	FScopeLock Guard(&Lock);
	while (Samples.Num() >= MaxDepth)
	{
		Samples.RemoveAt(0);
	}
	Samples.Add(Sample);
	return true;
}

bool FMediaTextureSampleQueue::Dequeue(TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>& OutSample)
{
	FScopeLock Guard(&Lock);
	if (Samples.Num() == 0)
	{
		return false;
	}
	OutSample = Samples[0];
	Samples.RemoveAt(0);
	return true;
}

bool FMediaTextureSampleQueue::Peek(TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe>& OutSample) const
{
	FScopeLock Guard(&Lock);
	if (Samples.Num() == 0)
	{
		return false;
	}
	OutSample = Samples[0];
	return true;
}

int32 FMediaTextureSampleQueue::Num() const
{
	FScopeLock Guard(&Lock);
	return Samples.Num();
}

void FMediaTextureSampleQueue::RequestFlush()
{
	FScopeLock Guard(&Lock);
	Samples.Empty();
}
