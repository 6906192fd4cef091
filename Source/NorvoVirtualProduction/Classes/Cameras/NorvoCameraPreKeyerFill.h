#pragma once

#include "CoreMinimal.h"
#include "NorvoCameraCG.h"
#include "NorvoCameraInterface.h"
#include "NorvoCameraPreKeyerFill.generated.h"

class UMaterialInstanceDynamic;

/**
 * The fill camera of pre-keyer mode: a tracked camera of the tracking module whose render goes out as the fill of
 * an external keyer. It makes itself the active camera when play starts and whenever nothing is active.
 */
UCLASS(Config = Engine, HideCategories = (Input, Rendering, AutoPlayerActivation), ShowCategories = ("Input|MouseInput", "Input|TouchInput"))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraPreKeyerFill : public ANorvoCameraCG, public INorvoCameraInterface
{
	GENERATED_BODY()

public:
	ANorvoCameraPreKeyerFill(const FObjectInitializer& ObjectInitializer);

	// INorvoCameraInterface
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return Mode == ENorvoVirtualProductionMode::ZVP_PreKeyer; }
	int32 MediaInputCount() override { return 0; }
	/** Fill and key go out unless the project sends the fill alone; both before the settings exist. */
	int32 MediaOutputCount() override;

	bool ShouldSetActiveCamera() override { return true; }

	void PostActorCreated() override;
	void OnConstruction(const FTransform& Transform) override;
	void Tick(float DeltaSeconds) override;

	UMaterialInstanceDynamic* GetBeforeTranslucencyMaterial() const { return PPBeforeTranslucencyMaterialInstance; }
	UMaterialInstanceDynamic* GetAfterTonemapperMaterial() const { return PPAfterTonemapperMaterialInstance; }

protected:
	void BeginPlay() override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPBeforeTranslucencyMaterialInstance = nullptr;

	/** The pre-keyer version of the after-tonemapper material. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo|Compositing")
	UMaterialInstanceDynamic* PPAfterTonemapperMaterialInstance = nullptr;

private:
	void RequestActiveCamera();
};
