/*
 * Both time steps set FApp's clock themselves. The fixed-rate step moves it on by one interval of
 * GetFixedFrameRate, whatever the wall time. The genlocked step derives current, delta and idle
 * times from the times read around a sync wait.
 */
#include "GenlockedCustomTimeStep.h"
#include "Misc/App.h"

FFrameRate UFixedFrameRateCustomTimeStep::GetFixedFrameRate() const
{
	return FFrameRate(30, 1);
}

void UFixedFrameRateCustomTimeStep::WaitForFixedFrameRate() const
{
	const FFrameRate Rate = GetFixedFrameRate();
	const double Step = Rate.AsInterval();
	FApp::UpdateLastTime();
	// With the default 30/1 rate the clock moves on by 1/30 s, about 0.0333 s, on each call.
	FApp::SetCurrentTime(FApp::GetLastTime() + Step);
	FApp::SetDeltaTime(Step);
}

uint32 UGenlockedCustomTimeStep::GetLastSyncCountDelta() const
{
	return 1;
}

bool UGenlockedCustomTimeStep::IsLastSyncDataValid() const
{
	return false;
}

FFrameRate UGenlockedCustomTimeStep::GetSyncRate() const
{
	return GetFixedFrameRate();
}

bool UGenlockedCustomTimeStep::WaitForSync()
{
	return false;
}

uint32 UGenlockedCustomTimeStep::GetExpectedSyncCountDelta() const
{
	const double SyncRate = GetSyncRate().AsDecimal();
	const double FrameRate = GetFixedFrameRate().AsDecimal();
	if (SyncRate <= 0.0 || FrameRate <= 0.0)
	{
		return 1;
	}
	// This is pulses per frame, rounded and never below one: 60 over 30 gives 2, 50 over 30 gives
	// 1.67 and so 2, and 24 over 30 gives 0.8 and so 1.
	return (uint32)FMath::Max(1.0, FMath::RoundToDouble(SyncRate / FrameRate));
}

void UGenlockedCustomTimeStep::UpdateAppTimes(const double& TimeBeforeSync, const double& TimeAfterSync) const
{
	FApp::UpdateLastTime();
	FApp::SetCurrentTime(TimeAfterSync);
	// UpdateLastTime has just copied the old current time into the last time, so the delta runs
	// from the previous frame's time to the end of this wait.
	FApp::SetDeltaTime(TimeAfterSync - FApp::GetLastTime());
	// The idle time is the time spent waiting for sync, clamped at zero when the before and after
	// times come out of order.
	FApp::SetIdleTime(FMath::Max(0.0, TimeAfterSync - TimeBeforeSync));
}
