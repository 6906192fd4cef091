#pragma once

#include "CoreMinimal.h"
#include "NorvoMediaCustomTimeStepState.generated.h"

/** Possible states of CustomTimeStep. */
UENUM(BlueprintType, meta = (ToolTip = "Possible states of CustomTimeStep."))
enum class ENorvoMediaCustomTimeStepSynchronizationState : uint8
{
	Closed = 0 UMETA(ToolTip = "CustomTimeStep has not been initialized or has been shutdown."),
	Error = 1 UMETA(ToolTip = "CustomTimeStep error occurred during Synchronization."),
	Synchronized = 2 UMETA(ToolTip = "CustomTimeStep is currently synchronized with the source."),
	Synchronizing = 3 UMETA(ToolTip = "CustomTimeStep is initialized and being prepared for synchronization."),
};
