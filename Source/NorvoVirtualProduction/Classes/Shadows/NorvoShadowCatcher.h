#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoShadowCatcher.generated.h"

class ANorvoShadowPlane;
class UCameraComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UNorvoSceneCaptureComponent2D;
class UPrimitiveComponent;
class USceneComponent;
class UStaticMeshComponent;
class UTextureRenderTarget2D;

/**
 * Shadow system for AR mode. Actors that need to be shadowed should be tagged 'shadow'.
 * Lights that will cast shadows should be in lighting channel 1.
 *
 * Every frame it captures an otherwise invisible catcher plane that receives the shadows of the tagged actors, and
 * pushes the shadow's gamma, lift, feather and blur to the AR camera's compositing material.
 */
UCLASS(Config = Engine, meta = (ToolTip = "Shadow system for AR mode. Actors that need to be shadowed should be tagged 'shadow'.\nLights that will cast shadows should be in lighting channel 1."))
class NORVOVIRTUALPRODUCTION_API ANorvoShadowCatcher : public AActor
{
	GENERATED_BODY()

public:
	ANorvoShadowCatcher();

	UPROPERTY(VisibleAnywhere, Instanced, Category = "Norvo")
	UNorvoSceneCaptureComponent2D* ShadowCapture = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (ToolTip = "Gamma correction for the Shadow material"))
	float ShadowGammaCorrection = 0.75f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (ToolTip = "Exposure lift for the Shadow material"))
	float ShadowLiftCorrection = 0.2f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (ToolTip = "The size of the capture area in Unreal units"))
	float ShadowSize = 500.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (ToolTip = "The ratio of the feathered edge of the shadow plane to its size"))
	float ShadowFeatheredEdge = 0.25f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	float ShadowBlurAmount = 4.f;

	/** Finds the actors tagged "shadow" (and what is attached to them) again and sets them up for the capture. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void UpdateShadowActors();

	/** UpdateShadowActors on the game thread, for callers on other threads. */
	void DelayedUpdateShadowActors();

#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Tick(float DeltaSeconds) override;

	UStaticMeshComponent* GetShadowCatcherPlane() const { return ShadowCatcher; }
	const TArray<AActor*>& GetShadowActors() const { return ShadowActors; }
	void SetShadowPlane(ANorvoShadowPlane* InShadowPlane) { ShadowPlane = InShadowPlane; }

protected:
	UPROPERTY(VisibleAnywhere, Instanced, Category = "Norvo")
	UStaticMeshComponent* ShadowCatcher = nullptr;

	UPROPERTY(EditAnywhere, Category = "Norvo")
	UMaterialInterface* ShadowCatcherMaterial = nullptr;

	UPROPERTY(EditAnywhere, Category = "Norvo")
	UMaterialInterface* ShadowPlaneMaterial = nullptr;

	UPROPERTY(EditAnywhere, Category = "Norvo")
	UMaterialInstanceDynamic* PPMaterialInstance = nullptr;

	UPROPERTY(EditAnywhere, Category = "Norvo")
	UTextureRenderTarget2D* ShadowRenderTarget = nullptr;

	UPROPERTY(EditAnywhere, Category = "Norvo")
	ANorvoShadowPlane* ShadowPlane = nullptr;

private:
	void UpdateCapture();
	/**
	 * Hides (bVisible false) the shadow actors for the capture, or gives each back the visibility it had; and puts them
	 * in the lighting channel.
	 */
	void SetShadowActorsStatus(bool bVisible, int32 LightingChannel);
	void SetShadowLightingChannel(UPrimitiveComponent* Component, int32 LightingChannel);

	UPROPERTY()
	TArray<AActor*> ShadowActors;

	UPROPERTY()
	UCameraComponent* NorvoCameraComponent = nullptr;

	/** The visibility each component of the shadow actors had before the capture hid it; given back after the capture. */
	TArray<TPair<TWeakObjectPtr<USceneComponent>, bool>> VisibilityBeforeCapture;
};
