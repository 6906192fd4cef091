#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineCustomTimeStep.h"
#include "FixedFrameRateCustomTimeStep.generated.h"

/** A custom time step that runs the engine at a fixed frame rate of its own. */
UCLASS(Abstract)
class TIMEMANAGEMENT_API UFixedFrameRateCustomTimeStep : public UEngineCustomTimeStep
{
	GENERATED_BODY()

public:
	/** The frame rate the time step runs the engine at. */
	virtual FFrameRate GetFixedFrameRate() const;

protected:
	/** Moves the engine clock on by one frame of the fixed rate (the engine sleeps until then; the stand-in's clock is the engine's). */
	void WaitForFixedFrameRate() const;
};
