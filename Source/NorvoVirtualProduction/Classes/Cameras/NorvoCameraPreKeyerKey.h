#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "NorvoCameraPreKeyerKey.generated.h"

/** The key camera of pre-keyer mode: renders the key for the external keyer; it never makes itself active. */
UCLASS(Config = Engine, HideCategories = (Input, Rendering, AutoPlayerActivation), ShowCategories = ("Input|MouseInput", "Input|TouchInput"))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraPreKeyerKey : public ANorvoCameraPreKeyerFill
{
	GENERATED_BODY()

public:
	ANorvoCameraPreKeyerKey(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bEnableGarbageMattes = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Compositing")
	bool bInvertKey = false;

	bool ShouldSetActiveCamera() override { return false; }

	void PostActorCreated() override;
	void Tick(float DeltaSeconds) override;

private:
	bool bAppliedEnableGarbageMattes = false;
	bool bAppliedInvertKey = false;
	/** False until both switches were written once. */
	bool bSwitchesApplied = false;
};
