#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraKeyBase.h"
#include "NorvoCameraPostKeyer.generated.h"

/** The camera of post-keyer mode: the fill and the key of an external keyer come in and are composited here. */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraPostKeyer : public ANorvoCameraKeyBase
{
	GENERATED_BODY()

public:
	ANorvoCameraPostKeyer(const FObjectInitializer& ObjectInitializer);

	// INorvoCameraInterface
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return Mode == ENorvoVirtualProductionMode::ZVP_PostKeyer; }
	int32 MediaInputCount() override { return 2; }
	int32 MediaOutputCount() override { return 1; }
	/** The fill arrives in sRGB, the key linear. */
	bool GetIsSRGBInput(ENorvoMediaIOSignal Signal) override { return Signal != ENorvoMediaIOSignal::Key; }
	/** The keyer's fill arrives one frame ahead of its key. */
	int32 GetFrameDelay(ENorvoMediaIOSignal Signal) override { return Signal == ENorvoMediaIOSignal::Fill ? 1 : 0; }

	void SetupVideoInPPMaterial(UMaterialInstanceDynamic* Material) override;
};
