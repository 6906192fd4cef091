#pragma once

#include "CoreMinimal.h"
#include "Engine/BlendableInterface.h"
#include "UObject/ScriptInterface.h"
#include "Scene.generated.h"

/** How the exposure of a view is found. */
UENUM()
enum EAutoExposureMethod
{
	AEM_Histogram,
	AEM_Basic,
	/** Exposure set by hand (the camera's exposure compensation). */
	AEM_Manual,
	AEM_MAX,
};

/** One blendable of a post-process setting: an object implementing IBlendableInterface and its weight. */
USTRUCT(BlueprintType)
struct ENGINE_API FWeightedBlendable
{
	GENERATED_BODY()

	FWeightedBlendable()
		: Weight(-1.f)
		, Object(nullptr)
	{
	}
	FWeightedBlendable(float InWeight, UObject* InObject)
		: Weight(InWeight)
		, Object(InObject)
	{
	}

	/** 0 none, 1 full; below 0 the entry is ignored. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcessSettings", meta = (ClampMin = "0.0", ClampMax = "1.0"))
	float Weight;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcessSettings", meta = (AllowedClasses = "BlendableInterface"))
	UObject* Object;
};

/** The blendables of a post-process setting, in the order they apply. */
USTRUCT(BlueprintType)
struct ENGINE_API FWeightedBlendables
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcessSettings")
	TArray<FWeightedBlendable> Array;
};

/**
 * The post-process settings of a camera or volume. Each value only applies where its bOverride_ flag is set; the
 * others come from the settings below it. The stand-in keeps the settings the plugin sets and reads.
 */
USTRUCT(BlueprintType)
struct ENGINE_API FPostProcessSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_AutoExposureMethod : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_AutoExposureBias : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_AutoExposureApplyPhysicalCameraExposure : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_LensFlareIntensity : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_VignetteIntensity : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_DepthOfFieldFocalDistance : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_MotionBlurAmount : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Overrides, meta = (PinHiddenByDefault, InlineEditConditionToggle))
	uint8 bOverride_ScreenPercentage : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Exposure", meta = (editcondition = "bOverride_AutoExposureMethod", DisplayName = "Metering Mode"))
	TEnumAsByte<EAutoExposureMethod> AutoExposureMethod;

	/** Exposure compensation, in stops. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Exposure", meta = (editcondition = "bOverride_AutoExposureBias", DisplayName = "Exposure Compensation"))
	float AutoExposureBias;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Exposure", meta = (editcondition = "bOverride_AutoExposureApplyPhysicalCameraExposure", DisplayName = "Apply Physical Camera Exposure"))
	uint8 AutoExposureApplyPhysicalCameraExposure : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Lens Flares", meta = (editcondition = "bOverride_LensFlareIntensity", DisplayName = "Intensity"))
	float LensFlareIntensity;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Image Effects", meta = (editcondition = "bOverride_VignetteIntensity", DisplayName = "Vignette Intensity"))
	float VignetteIntensity;

	/** Distance in cm at which the depth of field is sharp. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens|Depth of Field", meta = (editcondition = "bOverride_DepthOfFieldFocalDistance", DisplayName = "Focal Distance"))
	float DepthOfFieldFocalDistance;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rendering Features|Motion Blur", meta = (editcondition = "bOverride_MotionBlurAmount", DisplayName = "Amount"))
	float MotionBlurAmount;

	/** Rendering resolution, in percent of the view's size. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rendering Features|Misc", meta = (editcondition = "bOverride_ScreenPercentage", DisplayName = "Screen Percentage"))
	float ScreenPercentage;

	/** Post-process materials and other blendables, in the order they apply. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rendering Features", meta = (Keywords = "PostProcess", DisplayName = "Post Process Materials"))
	FWeightedBlendables WeightedBlendables;

	FPostProcessSettings();

	/** Adds a blendable (a post-process material, say) with its weight; null objects are not added. */
	void AddBlendable(TScriptInterface<IBlendableInterface> InBlendableObject, float InWeight);
	/** Removes every entry of the blendable. */
	void RemoveBlendable(TScriptInterface<IBlendableInterface> InBlendableObject);
};
