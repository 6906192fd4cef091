#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EngineCustomTimeStep.generated.h"

class UEngine;

/** Where a custom time step stands with what it follows. */
UENUM()
enum class ECustomTimeStepSynchronizationState
{
	Closed,
	Error,
	Synchronized,
	Synchronizing,
};

/**
 * Takes over the engine's frame timing: each frame the engine calls UpdateTimeStep instead of (or before) its own
 * fixed-rate step, for example to follow a video genlock.
 */
UCLASS(Abstract)
class ENGINE_API UEngineCustomTimeStep : public UObject
{
	GENERATED_BODY()

public:
	virtual bool Initialize(UEngine* InEngine);
	virtual void Shutdown(UEngine* InEngine);
	/** Sets FApp's time for the frame; true lets the engine apply its own fixed-rate step afterwards. */
	virtual bool UpdateTimeStep(UEngine* InEngine);
	virtual ECustomTimeStepSynchronizationState GetSynchronizationState() const;

protected:
	/** Makes the application's last time the current time, as a time step does after it waited. */
	static void UpdateApplicationLastTime();
};
