#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "SceneComponent.generated.h"

struct FHitResult;

/** A component with a place: a transform relative to the component it is attached to (or to the world). */
UCLASS(BlueprintType)
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;

	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	/** The transform in the world: the parent's world transform applied to the relative one. */
	FTransform GetComponentTransform() const;
	FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
	FRotator GetComponentRotation() const { return GetComponentTransform().Rotator(); }
	FVector GetComponentScale() const { return GetComponentTransform().GetScale3D(); }
	FVector GetForwardVector() const;

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	/** In a constructor: this component hangs under InParent once made (no transform rule applies). */
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	bool IsAttachedTo(const USceneComponent* Component) const;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	bool bVisible = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	bool bHiddenInGame = false;

	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	bool IsVisible() const { return bVisible; }

	void OnComponentDestroyed(bool bDestroyingHierarchy) override;

private:
	UPROPERTY(EditAnywhere, Category = Transform)
	FVector RelativeLocation;

	UPROPERTY(EditAnywhere, Category = Transform)
	FRotator RelativeRotation;

	UPROPERTY(EditAnywhere, Category = Transform)
	FVector RelativeScale3D;

	UPROPERTY()
	USceneComponent* AttachParent = nullptr;

	UPROPERTY()
	FName AttachSocketName;

	UPROPERTY()
	TArray<USceneComponent*> AttachChildren;
};
