#pragma once

#include "CoreMinimal.h"
#include "HAL/Runnable.h"
#include "Templates/Function.h"
#include <atomic>

class FEvent;
class FRunnableThread;

/**
 * The thread of the follower poll: runs a pass, then sleeps for the interval, until asked to stop. A stop wakes the
 * sleep at once, so the owner never waits out an interval at shut-down.
 */
class FNorvoFollowerPoll : public FRunnable
{
public:
	/** Starts the thread; Pass runs on it while bKeepRunning stays true. */
	FNorvoFollowerPoll(TFunction<void()> InPass, const std::atomic<bool>& bInKeepRunning, float InIntervalSeconds);
	/** Stops the loop and waits for the thread. */
	virtual ~FNorvoFollowerPoll();

	/** Wakes the loop so that it sees a cleared run flag now rather than after its sleep. */
	void Wake();
	/** True once the loop has returned. */
	bool HasEnded() const { return bEnded; }

	// FRunnable
	virtual uint32 Run() override;
	virtual void Stop() override;

private:
	TFunction<void()> Pass;
	const std::atomic<bool>& bKeepRunning;
	std::atomic<bool> bStopping {false};
	std::atomic<bool> bEnded {false};
	uint32 IntervalMilliseconds;
	FEvent* WakeEvent = nullptr;
	FRunnableThread* Thread = nullptr;
};
