#pragma once

#include "CoreMinimal.h"
#include "Cameras/NorvoCameraBase.h"
#include "NorvoCameraRecord.generated.h"

/**
 * A camera that records tracking without spending rendering on live output: live it renders no graphics at a tenth
 * of the resolution; replayed from a take it renders full graphics at RenderScreenPercentage.
 */
UCLASS(Config = Game, HideCategories = (Navigation))
class NORVOVIRTUALPRODUCTION_API ANorvoCameraRecord : public ANorvoCameraBase
{
	GENERATED_BODY()

public:
	ANorvoCameraRecord(const FObjectInitializer& ObjectInitializer);

	/** Screen percentage of the camera when a take's sequence replays it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float RenderScreenPercentage = 110.0f;

	// INorvoCameraInterface: records in every mode, with no video.
	bool IsAllowedMode(ENorvoVirtualProductionMode Mode) override { return true; }

protected:
	void BeginPlay() override;
};
