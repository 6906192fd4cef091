/*
 * Runs Pass in a loop on a thread of its own and sleeps between passes on a pooled event. Stop and
 * Wake trigger that event, so a stop or a cleared flag is seen at once.
 */
#include "NorvoFollowerPoll.h"

#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/RunnableThread.h"

FNorvoFollowerPoll::FNorvoFollowerPoll(TFunction<void()> InPass, const std::atomic<bool>& bInKeepRunning, float InIntervalSeconds)
	: Pass(MoveTemp(InPass))
	, bKeepRunning(bInKeepRunning)
	, IntervalMilliseconds((uint32)(InIntervalSeconds * 1000.0f))
{
	// The event is taken before the thread is created, because Run waits on it from its first
	// pass.
	WakeEvent = FPlatformProcess::GetSynchEventFromPool();
	Thread = FRunnableThread::Create(this, TEXT("Norvo Headless Follower Poll"));
}

FNorvoFollowerPoll::~FNorvoFollowerPoll()
{
	if (Thread != nullptr)
	{
		// Kill(true) calls Stop and waits for Run to return, so the event goes back to the pool
		// only after nothing waits on it.
		Thread->Kill(true);
		delete Thread;
		Thread = nullptr;
	}
	FPlatformProcess::ReturnSynchEventToPool(WakeEvent);
	WakeEvent = nullptr;
}

void FNorvoFollowerPoll::Wake()
{
	WakeEvent->Trigger();
}

uint32 FNorvoFollowerPoll::Run()
{
	// The flag is tested before the first pass too: a loop started already stopped sends nothing.
	while (!bStopping && bKeepRunning)
	{
		Pass();
		// Returns after the interval, 2000 ms for 2.0 seconds, or sooner when Stop or Wake
		// triggers the event.
		WakeEvent->Wait(IntervalMilliseconds);
	}
	bEnded = true;
	return 0;
}

void FNorvoFollowerPoll::Stop()
{
	bStopping = true;
	WakeEvent->Trigger();
}
