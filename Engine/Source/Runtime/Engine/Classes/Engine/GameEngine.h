#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "GameEngine.generated.h"

/** The engine of a process that runs as a game; the host also uses it until an editor engine exists. */
UCLASS(config = Engine, transient)
class ENGINE_API UGameEngine : public UEngine
{
	GENERATED_BODY()

public:
	UGameEngine();
};
