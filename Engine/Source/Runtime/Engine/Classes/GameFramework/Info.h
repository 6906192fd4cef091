#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Info.generated.h"

/** An actor that holds information rather than being seen: world settings, game modes. */
UCLASS(Abstract, NotPlaceable)
class ENGINE_API AInfo : public AActor
{
	GENERATED_BODY()

public:
	AInfo();
	AInfo(const FObjectInitializer& ObjectInitializer);
};
