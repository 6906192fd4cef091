#pragma once

#include "CoreMinimal.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraNDisplay.generated.h"

/**
 * The tracked camera of a cluster display: the actor stays where the stage puts it, and only the camera component
 * moves with the tracking, relative to it.
 */
UCLASS()
class NORVOTRACKING_API ANorvoCameraNDisplay : public ANorvoCameraCGBase
{
	GENERATED_BODY()

public:
	ANorvoCameraNDisplay(const FObjectInitializer& ObjectInitializer);

	void Tick(float DeltaSeconds) override;
};
