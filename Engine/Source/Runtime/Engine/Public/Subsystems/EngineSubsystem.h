#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "EngineSubsystem.generated.h"

/** A subsystem that lives as long as the engine: made when the engine starts (or its module loads), ended at exit. */
UCLASS(Abstract)
class ENGINE_API UEngineSubsystem : public UDynamicSubsystem
{
	GENERATED_BODY()

public:
	UEngineSubsystem();
};
