#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"
#include "CameraComponent.generated.h"

class UStaticMesh;

/** A point of view: a place and a lens, through which a view target is seen. */
UCLASS(Blueprintable, ClassGroup = Camera, meta = (BlueprintSpawnableComponent))
class ENGINE_API UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UCameraComponent();

	/** The horizontal field of view in degrees. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = CameraSettings, meta = (UIMin = "5.0", UIMax = "170", ClampMin = "0.001", ClampMax = "360.0", Units = deg))
	float FieldOfView = 90.f;

	/** Width divided by height; the view is letterboxed to it while bConstrainAspectRatio is set. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = CameraSettings, meta = (ClampMin = "0.1", ClampMax = "100.0", EditCondition = "bConstrainAspectRatio"))
	float AspectRatio = 1.777778f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = CameraSettings)
	bool bConstrainAspectRatio = false;

	/** How strongly PostProcessSettings apply: 0 not at all, 1 fully. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = PostProcess, meta = (UIMin = "0.0", UIMax = "1.0"))
	float PostProcessBlendWeight = 1.f;

	/** The post-process settings of the view through this camera. */
	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = PostProcess)
	FPostProcessSettings PostProcessSettings;

#if WITH_EDITORONLY_DATA
	/** The mesh the editor shows where the camera is. */
	UPROPERTY(Transient)
	UStaticMesh* CameraMesh = nullptr;
#endif

	UFUNCTION(BlueprintCallable, Category = Camera)
	virtual void SetFieldOfView(float InFieldOfView);

	UFUNCTION(BlueprintCallable, Category = Camera)
	void SetAspectRatio(float InAspectRatio);

	UFUNCTION(BlueprintCallable, Category = Camera)
	void SetConstraintAspectRatio(bool bInConstrainAspectRatio);
};
