#include "Components/SceneComponent.h"
#include "EngineLogs.h"

USceneComponent::USceneComponent()
	: RelativeLocation(0.f, 0.f, 0.f)
	, RelativeRotation(0.f, 0.f, 0.f)
	, RelativeScale3D(1.f, 1.f, 1.f)
{
	bVisible = true;
	bHiddenInGame = false;
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	RelativeLocation = NewLocation;
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	RelativeRotation = NewRotation;
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	RelativeScale3D = NewScale3D;
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	RelativeLocation = NewTransform.GetLocation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
}

FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative = GetRelativeTransform();
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

FVector USceneComponent::GetForwardVector() const
{
	return GetComponentRotation().Vector();
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	const FTransform Relative = AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform()) : NewTransform;
	SetRelativeTransform(Relative);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform World = GetComponentTransform();
	World.SetLocation(NewLocation);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform World = GetComponentTransform();
	World.SetRotation(NewRotation.Quaternion());
	SetWorldTransform(World);
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		UE_LOG(LogEngine, Error, TEXT("%s cannot be attached to %s: that would make a loop."), *GetPathName(), *GetPathNameSafe(InParent));
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	if (InParent == nullptr)
	{
		UE_LOG(LogEngine, Warning, TEXT("%s: AttachToComponent needs a parent."), *GetPathName());
		return false;
	}
	if (InParent == this || InParent->IsAttachedTo(this))
	{
		UE_LOG(LogEngine, Error, TEXT("%s cannot be attached to %s: that would make a loop."), *GetPathName(), *InParent->GetPathName());
		return false;
	}
	const FTransform WorldBefore = GetComponentTransform();
	SetupAttachment(InParent, InSocketName);
	const FTransform ParentWorld = InParent->GetComponentTransform();
	const FTransform KeptWorld = WorldBefore.GetRelativeTransform(ParentWorld);
	auto Pick = [](EAttachmentRule Rule, auto Relative, auto KeepWorld, auto Snap)
	{
		return Rule == EAttachmentRule::KeepRelative ? Relative : (Rule == EAttachmentRule::KeepWorld ? KeepWorld : Snap);
	};
	RelativeLocation = Pick(AttachmentRules.LocationRule, RelativeLocation, KeptWorld.GetLocation(), FVector(0.f, 0.f, 0.f));
	RelativeRotation = Pick(AttachmentRules.RotationRule, RelativeRotation, KeptWorld.Rotator(), FRotator(0.f, 0.f, 0.f));
	RelativeScale3D = Pick(AttachmentRules.ScaleRule, RelativeScale3D, KeptWorld.GetScale3D(), FVector(1.f, 1.f, 1.f));
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform WorldBefore = GetComponentTransform();
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = WorldBefore.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = WorldBefore.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = WorldBefore.GetScale3D();
	}
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Component) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == Component)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetVisibility(bNewVisibility, true);
			}
		}
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetHiddenInGame(bNewHidden, true);
			}
		}
	}
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// Children stay where they are in the world, hanging from nothing.
	const TArray<USceneComponent*> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		if (Child)
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Super::OnComponentDestroyed(bDestroyingHierarchy);
}
