#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

/** How a change of view target moves from the old view to the new one. */
UENUM()
enum EViewTargetBlendFunction
{
	VTBlend_Linear,
	VTBlend_Cubic,
	VTBlend_EaseIn,
	VTBlend_EaseOut,
	VTBlend_EaseInOut,
	VTBlend_PreBlended,
	VTBlend_MAX,
};

/** How a player's view changes to a new view target. */
USTRUCT(BlueprintType)
struct ENGINE_API FViewTargetTransitionParams
{
	GENERATED_BODY()

	FViewTargetTransitionParams()
		: bLockOutgoing(false)
	{
	}

	/** Seconds the change takes; 0 changes at once. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ViewTargetTransitionParams)
	float BlendTime = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ViewTargetTransitionParams)
	TEnumAsByte<EViewTargetBlendFunction> BlendFunction = VTBlend_Cubic;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ViewTargetTransitionParams)
	float BlendExp = 2.f;

	/** The outgoing view stops updating while the blend runs. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ViewTargetTransitionParams)
	uint32 bLockOutgoing : 1;
};

/** The actor a player looks through. */
USTRUCT(BlueprintType)
struct ENGINE_API FTViewTarget
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = TViewTarget)
	AActor* Target = nullptr;
};

/**
 * A player's camera: where the player's view is and how wide. The view is that of the view target: through its
 * camera component when it has one, else from the actor's place with the default field of view. A change of view
 * target with a blend time takes effect once that much game time has passed (the stand-in does not mix the views).
 */
UCLASS(NotPlaceable, Transient, BlueprintType, Blueprintable)
class ENGINE_API APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager(const FObjectInitializer& ObjectInitializer);

	/** The controller that owns this camera. */
	UPROPERTY(Transient)
	APlayerController* PCOwner = nullptr;

	/** The field of view when the view target has no camera component, in degrees. */
	UPROPERTY(EditAnywhere, Category = PlayerCameraManager)
	float DefaultFOV = 90.f;

	/** The view target the player sees now. */
	UPROPERTY(Transient)
	FTViewTarget ViewTarget;

	/** The view target being blended to, until the blend ends. */
	UPROPERTY(Transient)
	FTViewTarget PendingViewTarget;

	/** The transition of the last change of view target. */
	UPROPERTY(Transient)
	FViewTargetTransitionParams BlendParams;

	/** Binds the camera to its controller and looks through the controller until told otherwise. */
	virtual void InitializeFor(APlayerController* PC);

	/** Changes the view target; a blend time above 0 lets the change take effect when the blend ends. */
	virtual void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	AActor* GetViewTarget() const;

	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual FVector GetCameraLocation() const;
	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual FRotator GetCameraRotation() const;
	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual float GetFOVAngle() const;

	void Tick(float DeltaSeconds) override;

private:
	float BlendTimeToGo = 0.f;
};
