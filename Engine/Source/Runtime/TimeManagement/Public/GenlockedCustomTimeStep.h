#pragma once

#include "CoreMinimal.h"
#include "FixedFrameRateCustomTimeStep.h"
#include "GenlockedCustomTimeStep.generated.h"

/**
 * A custom time step locked to an outside sync signal (a video card's genlock): each frame waits for the signal's
 * next pulse, so the engine's frames follow the signal's rate.
 */
UCLASS(Abstract)
class TIMEMANAGEMENT_API UGenlockedCustomTimeStep : public UFixedFrameRateCustomTimeStep
{
	GENERATED_BODY()

public:
	/** How many sync pulses passed between the last two waits. */
	virtual uint32 GetLastSyncCountDelta() const;
	/** Whether the sync figures above describe a real wait. */
	virtual bool IsLastSyncDataValid() const;
	/** The rate of the sync signal. */
	virtual FFrameRate GetSyncRate() const;
	/** Blocks until the next sync pulse; false when there is no signal. */
	virtual bool WaitForSync();
	/** How many pulses a frame is expected to take: the sync rate over the engine's frame rate, at least one. */
	virtual uint32 GetExpectedSyncCountDelta() const;

protected:
	/** Sets FApp's current, last, delta and idle times from the times before and after a wait for sync. */
	void UpdateAppTimes(const double& TimeBeforeSync, const double& TimeAfterSync) const;
};
