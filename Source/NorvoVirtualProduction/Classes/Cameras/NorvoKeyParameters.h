#pragma once

#include "CoreMinimal.h"
#include "NorvoKeyParameters.generated.h"

/** The parameters of the engine's internal chroma keyer, each fed to the compositing materials under its own name. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoKeyParameters
{
	GENERATED_BODY()

	/** Show the key's alpha instead of the composite. */
	UPROPERTY()
	bool bAlphaPreview = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor KeyColor = FLinearColor(0.f, 1.f, 0.f, 1.f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float AlphaMin = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float AlphaDivisor = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float LumaMask = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float IntensityFloor = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	bool bDespillAutomatic = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor DespillColor = FLinearColor(0.f, 0.f, 0.f, 1.f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float DespillAmount = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float DespillMin = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float DespillDivisor = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor SkyColor = FLinearColor(0.75f, 0.75f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float SkyIntensity = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float ColorCorrectionAmount = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor Gain = FLinearColor(1.f, 1.f, 1.f, 1.f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor Gamma = FLinearColor(1.f, 1.f, 1.f, 1.f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FLinearColor Lift = FLinearColor(0.f, 0.f, 0.f, 1.f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float Contrast = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float Saturation = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float HueShift = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float Brightness = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float CropLeft = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float CropRight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float CropTop = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float CropBottom = 0.0f;

	/**
	 * Writes the scalar fields (booleans as 1 or 0) and the colour fields into the maps under their material parameter
	 * names. A map that already holds every name only has its values replaced, so a map kept between frames is
	 * filled without allocating.
	 */
	void ToMaterialParameters(TMap<FName, float>& OutScalars, TMap<FName, FLinearColor>& OutColors) const;
};
