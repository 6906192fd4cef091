#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent()
{
	PrimaryComponentTick.bCanEverTick = false;
	bAutoActivate = true;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// A component belongs to its actor from the moment it is made, as the engine's components do.
	if (AActor* Owner = GetOwner())
	{
		Owner->AddOwnedComponent(this);
	}
}

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetWorld() : Super::GetWorld();
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
	return Tag != NAME_None && ComponentTags.Contains(Tag);
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered)
	{
		return;
	}
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsPendingKillPending())
	{
		UE_LOG(LogEngine, Warning, TEXT("Component %s is not registered: its actor is being destroyed."), *GetPathName());
		return;
	}
	bRegistered = true;
	OnRegister();
	if (bAutoActivate)
	{
		Activate(true);
	}
	// A component joining an actor that already plays joins its play at once.
	if (Owner && Owner->HasActorBegunPlay())
	{
		if (bWantsInitializeComponent && !bHasBeenInitialized)
		{
			InitializeComponent();
		}
		if (!bHasBegunPlay)
		{
			BeginPlay();
		}
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::RemovedFromWorld);
	}
	OnUnregister();
	bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	UnregisterComponent();
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
	}
	OnComponentDestroyed(false);
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
	}
	MarkPendingKill();
}

void UActorComponent::Activate(bool bReset)
{
	bIsActive = true;
	if (PrimaryComponentTick.bStartWithTickEnabled)
	{
		PrimaryComponentTick.SetTickFunctionEnable(true);
	}
}

void UActorComponent::Deactivate()
{
	bIsActive = false;
	PrimaryComponentTick.SetTickFunctionEnable(false);
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
	{
		Activate(bReset);
	}
	else
	{
		Deactivate();
	}
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
}

bool UActorComponent::IsComponentTickEnabled() const
{
	return PrimaryComponentTick.IsTickFunctionEnabled();
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::InitializeComponent()
{
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
}

void UActorComponent::BeginDestroy()
{
	if (AActor* Owner = GetOwner())
	{
		if (IsValid(Owner))
		{
			Owner->RemoveOwnedComponent(this);
		}
	}
	Super::BeginDestroy();
}
