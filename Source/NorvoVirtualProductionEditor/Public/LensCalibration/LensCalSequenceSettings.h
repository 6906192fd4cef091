#pragma once

#include "CoreMinimal.h"
#include "LensCalSequenceSettings.generated.h"

/** The parameters a calibrator enters for one lens-calibration sequence; one record per project. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTIONEDITOR_API FLensCalSequenceSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	int32 NumFocusPos = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	int32 NumZoomPos = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float RedLeftSideWideAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float RedRightSideWideAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float RedLeftSideNarrowAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float RedRightSideNarrowAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float GreenRightSideWideAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float GreenRightSideNarrowAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float BlueRightSideWideAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float BlueRightSideNarrowAngle = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float FramesPerSecond = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float PanHoldTime = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float PanSpeed = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float FocusChangeSpeed = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float ZoomChangeSpeed = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	float FOVScale = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	FString AssetName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	FString CalibratorName;

	/** When the record was last saved (local time); set by the save, whatever the caller put here. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens Cal Sequence")
	FString TimeStamp;
};
