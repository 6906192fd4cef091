#pragma once

#include "CoreMinimal.h"
#include "NorvoLensParameters.generated.h"

/** A lens as its calibration describes it: radial distortion and optical centre. */
USTRUCT(BlueprintType)
struct NORVOLENSDISTORTION_API FNorvoLensParameters
{
	GENERATED_BODY()

public:
	/** First radial distortion coefficient. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	float K1 = 0.0f;

	/** Second radial distortion coefficient. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	float K2 = 0.0f;

	/** Horizontal optical centre, as a fraction of the image width. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	float Cx = 0.5f;

	/** Vertical optical centre, as a fraction of the image height. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	float Cy = 0.5f;
};
