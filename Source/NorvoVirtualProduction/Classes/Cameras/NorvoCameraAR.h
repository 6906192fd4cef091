#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraBase.h"
#include "NorvoCameraAR.generated.h"

/** The camera of AR mode: graphics over one video input, one output. */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraAR : public ANorvoCameraBase
{
	GENERATED_BODY()

public:
	ANorvoCameraAR(const FObjectInitializer& ObjectInitializer);

	// INorvoCameraInterface
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return Mode == ENorvoVirtualProductionMode::ZVP_AR; }
	int32 MediaInputCount() override { return 1; }
	int32 MediaOutputCount() override { return 1; }

	void SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material) override;
};
