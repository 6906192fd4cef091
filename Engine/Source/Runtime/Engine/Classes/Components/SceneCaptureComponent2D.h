#pragma once

#include "CoreMinimal.h"
#include "Components/SceneCaptureComponent.h"
#include "Engine/Scene.h"
#include "SceneCaptureComponent2D.generated.h"

class UTextureRenderTarget2D;

/** What a capture writes into its target. */
UENUM()
enum ESceneCaptureSource
{
	SCS_SceneColorHDR,
	SCS_SceneColorHDRNoAlpha,
	SCS_FinalColorLDR,
	SCS_SceneColorSceneDepth,
	SCS_SceneDepth,
	SCS_DeviceDepth,
	SCS_Normal,
	SCS_BaseColor,
	SCS_FinalColorHDR,
};

/** Captures the scene through one plane, as a camera, into a 2D render target. */
UCLASS(HideCategories = (Collision, Object, Physics, SceneComponent), ClassGroup = Rendering, EditInlineNew, meta = (BlueprintSpawnableComponent))
class ENGINE_API USceneCaptureComponent2D : public USceneCaptureComponent
{
	GENERATED_BODY()

public:
	USceneCaptureComponent2D();

	/** Horizontal field of view, in degrees. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = Projection, meta = (DisplayName = "Field of View", UIMin = "5.0", UIMax = "170", ClampMin = "0.001", ClampMax = "360.0"))
	float FOVAngle = 90.f;

	/** The target the capture draws into. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SceneCapture)
	UTextureRenderTarget2D* TextureTarget = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SceneCapture, meta = (DisplayName = "Capture Source"))
	TEnumAsByte<ESceneCaptureSource> CaptureSource = SCS_SceneColorHDR;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = PostProcessVolume, meta = (ShowOnlyInnerProperties))
	FPostProcessSettings PostProcessSettings;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = PostProcessVolume, meta = (UIMin = "0.0", UIMax = "1.0"))
	float PostProcessBlendWeight = 1.f;

	/** Renders the scene into TextureTarget now. */
	UFUNCTION(BlueprintCallable, Category = "Rendering|SceneCapture")
	void CaptureScene();

	/**
	 * Nothing renders a scene here: a capture leaves its target's pixels as they are and calls this, so a test can
	 * draw what the capture would have seen.
	 */
	DECLARE_MULTICAST_DELEGATE_OneParam(FStandInOnCaptureScene, USceneCaptureComponent2D*);
	STANDIN_TEST_HOOK static FStandInOnCaptureScene& StandInOnCaptureScene();
	/** How many captures this component made. */
	STANDIN_TEST_HOOK int32 GetStandInCaptureCount() const { return StandInCaptureCount; }

private:
	int32 StandInCaptureCount = 0;
};
