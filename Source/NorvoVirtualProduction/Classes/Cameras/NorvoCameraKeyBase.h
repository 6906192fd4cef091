#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraBase.h"
#include "NorvoCameraKeyBase.generated.h"

/** The base of the cameras that key the video, with the engine's keyer or an external one: key inversion and garbage mattes. */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraKeyBase : public ANorvoCameraBase
{
	GENERATED_BODY()

public:
	ANorvoCameraKeyBase(const FObjectInitializer& ObjectInitializer);

	/** Inverts the key. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bInvertKey = false;

	/** Keys out what the garbage mattes cover. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bEnableGarbageMattes = true;

	void Tick(float DeltaSeconds) override;

protected:
	void InvalidateAppliedSwitches() override;

private:
	bool bAppliedInvertKey = false;
	bool bAppliedEnableGarbageMattes = false;
	/** False until both switches were written to the current materials. */
	bool bKeySwitchesApplied = false;
};
