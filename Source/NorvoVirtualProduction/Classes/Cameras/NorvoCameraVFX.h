#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraKeyBase.h"
#include "Cameras/NorvoKeyParameters.h"
#include "NorvoCameraVFX.generated.h"

/** The camera of VFX mode: one video input keyed by the engine's keyer, one output. */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraVFX : public ANorvoCameraKeyBase
{
	GENERATED_BODY()

public:
	ANorvoCameraVFX(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Chromakey")
	FNorvoKeyParameters KeyParameters;

	// INorvoCameraInterface
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return Mode == ENorvoVirtualProductionMode::ZVP_VFX; }
	int32 MediaInputCount() override { return 1; }
	int32 MediaOutputCount() override { return 1; }

	void Tick(float DeltaSeconds) override;
	void SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material) override;

private:
	/** Kept between frames: the keyer parameters are pushed every frame without building new maps. */
	TMap<FName, float> KeyScalars;
	TMap<FName, FLinearColor> KeyColors;
};
