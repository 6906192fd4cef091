#pragma once

#include "CoreMinimal.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraCG.generated.h"

/**
 * The tracked camera of the CG modes, found by its "NorvoCamera" tag. Subclasses decide whether the camera is one
 * to look through and whether the lens follows the Kynmar's lens values.
 */
UCLASS()
class NORVOTRACKING_API ANorvoCameraCG : public ANorvoCameraCGBase
{
	GENERATED_BODY()

public:
	ANorvoCameraCG(const FObjectInitializer& ObjectInitializer);

	void Tick(float DeltaSeconds) override;

	/** Whether the camera is one to look through: when false its camera component is switched off at start of play. */
	virtual bool ShouldSetActiveCamera();

	/** Whether the lens follows the lens values of the tracking frames. */
	virtual bool ShouldUpdateDistortion();

protected:
	void BeginPlay() override;
};
