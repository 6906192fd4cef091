#include "Camera/PlayerCameraManager.h"
#include "Camera/CameraComponent.h"
#include "GameFramework/PlayerController.h"

APlayerCameraManager::APlayerCameraManager(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("TransformComponent"));
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bTickEvenWhenPaused = true;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetOwner(PC);
	ViewTarget.Target = PC;
	PendingViewTarget.Target = nullptr;
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	// No target means the owner, as the engine falls back to the controller.
	AActor* Target = NewViewTarget ? NewViewTarget : PCOwner;
	BlendParams = TransitionParams;
	if (TransitionParams.BlendTime > 0.f)
	{
		PendingViewTarget.Target = Target;
		BlendTimeToGo = TransitionParams.BlendTime;
		return;
	}
	PendingViewTarget.Target = nullptr;
	BlendTimeToGo = 0.f;
	ViewTarget.Target = Target;
}

AActor* APlayerCameraManager::GetViewTarget() const
{
	return ViewTarget.Target;
}

void APlayerCameraManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (PendingViewTarget.Target)
	{
		BlendTimeToGo -= DeltaSeconds;
		if (BlendTimeToGo <= 0.f)
		{
			ViewTarget.Target = PendingViewTarget.Target;
			PendingViewTarget.Target = nullptr;
			BlendTimeToGo = 0.f;
		}
	}
}

namespace
{
	/** The camera component a view target is seen through, or null. */
	UCameraComponent* FindViewCamera(const AActor* Target)
	{
		return Target ? Target->FindComponentByClass<UCameraComponent>() : nullptr;
	}
}

FVector APlayerCameraManager::GetCameraLocation() const
{
	const AActor* Target = ViewTarget.Target;
	if (const UCameraComponent* Camera = FindViewCamera(Target))
	{
		return Camera->GetComponentLocation();
	}
	return Target ? Target->GetActorLocation() : GetActorLocation();
}

FRotator APlayerCameraManager::GetCameraRotation() const
{
	const AActor* Target = ViewTarget.Target;
	if (const UCameraComponent* Camera = FindViewCamera(Target))
	{
		return Camera->GetComponentRotation();
	}
	return Target ? Target->GetActorRotation() : GetActorRotation();
}

float APlayerCameraManager::GetFOVAngle() const
{
	const UCameraComponent* Camera = FindViewCamera(ViewTarget.Target);
	return Camera ? Camera->FieldOfView : DefaultFOV;
}
