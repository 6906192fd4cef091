#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "CameraSettings/NorvoCameraSettingsTypes.h"
#include "NorvoCameraSettingsBlueprintFunctionLibrary.generated.h"

/** Display texts of the values that a camera body's settings events deliver. */
UCLASS()
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoCameraSettingsBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** The camera's one-character id: a letter counted from "A" when AsLetter, else the character the camera reports. */
	UFUNCTION(BlueprintPure, Category = "Norvo|Camera Settings")
	static FString CameraIdString(int32 CameraId, bool AsLetter = false);

	/** The colour temperature as plain digits, without a unit. */
	UFUNCTION(BlueprintPure, Category = "Norvo|Camera Settings")
	static FText CCText(int32 ColorTemperature);

	/** The tint with its sign and one decimal, or as a whole number of at least two digits. */
	UFUNCTION(BlueprintPure, Category = "Norvo|Camera Settings")
	static FText TintText(float Tint, bool hasDecimalPoint = true);

	/** The project frame rate as "@" with its whole frames and "p" or "i", for example "@25p". */
	UFUNCTION(BlueprintPure, Category = "Norvo|Camera Settings")
	static FText ToText(const FNorvoCameraSettingsProjectFrameRate& ProjectFrameRate);
};
