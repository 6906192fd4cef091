#include "GameFramework/Actor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "UObject/UnrealType.h"

AActor::AActor()
{
	PrimaryActorTick.bCanEverTick = false;
}

AActor::AActor(const FObjectInitializer& ObjectInitializer)
	: AActor()
{
}

UWorld* AActor::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld : nullptr;
}

ULevel* AActor::GetLevel() const
{
	return GetTypedOuter<ULevel>();
}

const FString& AActor::GetActorLabel() const
{
	if (ActorLabel.IsEmpty())
	{
		// The engine makes the label from the name the first time it is asked for.
		const_cast<AActor*>(this)->ActorLabel = GetName();
	}
	return ActorLabel;
}

void AActor::SetActorLabel(const FString& NewActorLabel, bool bMarkDirty)
{
	const FString Label = NewActorLabel.TrimStartAndEnd();
	ActorLabel = Label.IsEmpty() ? GetName() : Label;
	if (bMarkDirty)
	{
		GetOutermost()->MarkPackageDirty();
	}
}

bool AActor::ActorHasTag(FName Tag) const
{
	return Tag != NAME_None && Tags.Contains(Tag);
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (bActorIsBeingDestroyed || IsPendingKill())
	{
		return true;
	}
	UWorld* World = GetWorld();
	if (!World)
	{
		UE_LOG(LogEngine, Warning, TEXT("%s is in no world: destroying it only marks it for collection."), *GetPathName());
		bActorIsBeingDestroyed = true;
		MarkPendingKill();
		return true;
	}
	return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bActorInitialized)
	{
		return;
	}
	if (!bIsDefaultTransform && RootComponent && !Transform.Equals(StandInSpawnTransform))
	{
		// Another transform than the deferred spawn's: the class's own root transform applies within the new one.
		const FTransform TemplateTransform = RootComponent->GetComponentTransform() * StandInSpawnTransform.Inverse();
		RootComponent->SetWorldTransform(TemplateTransform * Transform);
	}
	OnConstruction(GetActorTransform());
	PreInitializeComponents();
	InitializeComponents();
	PostInitializeComponents();
	UWorld* World = GetWorld();
	if (World && World->HasBegunPlay() && !IsPendingKillPending())
	{
		DispatchBeginPlay();
	}
}

void AActor::RegisterAllComponents()
{
	// A copy: registering may make more components.
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && !Component->IsRegistered())
		{
			Component->RegisterComponent();
		}
	}
}

void AActor::InitializeComponents()
{
	RegisterAllComponents();
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			Component->InitializeComponent();
		}
	}
	bActorInitialized = true;
}

void AActor::PostInitializeComponents()
{
}

void AActor::DispatchBeginPlay(bool bFromLevelStreaming)
{
	if (bActorHasBegunPlay || IsPendingKillPending())
	{
		return;
	}
	if (!bActorInitialized)
	{
		InitializeComponents();
	}
	UWorld* World = GetWorld();
	CreationTime = World ? World->GetTimeSeconds() : 0.f;
	bActorHasBegunPlay = true;
	if (PrimaryActorTick.bStartWithTickEnabled)
	{
		PrimaryActorTick.SetTickFunctionEnable(true);
	}
	LifeSpanRemaining = InitialLifeSpan;
	BeginPlay();
}

void AActor::BeginPlay()
{
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->BeginPlay();
		}
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (!bActorHasBegunPlay)
	{
		return;
	}
	bActorHasBegunPlay = false;
	EndPlay(EndPlayReason);
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (IsPendingKillPending())
	{
		return;
	}
	Tick(DeltaTime);
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && Component->HasBegunPlay() && Component->PrimaryComponentTick.ConsumeTick(DeltaTime))
		{
			Component->TickComponent(DeltaTime, TickType, &Component->PrimaryComponentTick);
		}
	}
}

void AActor::Tick(float DeltaSeconds)
{
	if (LifeSpanRemaining > 0.f)
	{
		LifeSpanRemaining -= DeltaSeconds;
		if (LifeSpanRemaining <= 0.f)
		{
			Destroy();
		}
	}
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	bHidden = bNewHidden;
}

void AActor::Destroyed()
{
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		UE_LOG(LogEngine, Error, TEXT("%s cannot be the root of %s: it belongs to another actor."), *NewRootComponent->GetPathName(), *GetPathName());
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors) const
{
	OutComponents.Reset();
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && (!*ComponentClass || Component->IsA(ComponentClass)))
		{
			OutComponents.Add(Component);
		}
	}
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	if (!*ComponentClass)
	{
		return nullptr;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Result;
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && (!*ComponentClass || Component->IsA(ComponentClass)) && Component->ComponentHasTag(Tag))
		{
			Result.Add(Component);
		}
	}
	return Result;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component)
	{
		OwnedComponents.Add(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	if (RootComponent == Component)
	{
		RootComponent = nullptr;
	}
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector(0.f, 0.f, 0.f);
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator(0.f, 0.f, 0.f);
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform();
}

FVector AActor::GetActorForwardVector() const
{
	return GetActorRotation().Vector();
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	return SetActorTransform(FTransform(NewRotation, NewLocation, GetActorScale3D()));
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		FTransform World = RootComponent->GetComponentTransform();
		World.SetScale3D(NewScale3D);
		RootComponent->SetWorldTransform(World);
	}
}

void AActor::SetActorRelativeTransform(const FTransform& NewRelativeTransform)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeTransform(NewRelativeTransform);
	}
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (!ParentActor || !ParentActor->GetRootComponent())
	{
		UE_LOG(LogEngine, Warning, TEXT("%s cannot be attached to %s: it has no root component."), *GetName(), *GetNameSafe(ParentActor));
		return false;
	}
	return AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (!RootComponent)
	{
		UE_LOG(LogEngine, Warning, TEXT("%s has no root component to attach."), *GetName());
		return false;
	}
	return RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
	return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		USceneComponent* SceneComponent = Cast<USceneComponent>(Component);
		if (!SceneComponent)
		{
			continue;
		}
		for (USceneComponent* Child : SceneComponent->GetAttachChildren())
		{
			AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
			if (ChildOwner && ChildOwner != this)
			{
				OutActors.AddUnique(ChildOwner);
			}
		}
	}
}

void AActor::SetOwner(AActor* NewOwner)
{
	for (AActor* Check = NewOwner; Check; Check = Check->Owner)
	{
		if (Check == this)
		{
			UE_LOG(LogEngine, Error, TEXT("%s cannot own itself, even through %s."), *GetName(), *GetNameSafe(NewOwner));
			return;
		}
	}
	Owner = NewOwner;
}

float AActor::GetGameTimeSinceCreation() const
{
	UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() - CreationTime : 0.f;
}

void AActor::RerunConstructionScripts()
{
	UWorld* World = GetWorld();
	if (IsTemplate() || IsPendingKillPending() || !World || World->IsGameWorld() || World->IsTearingDown())
	{
		return;
	}
	OnConstruction(GetActorTransform());
}

void AActor::PostEditMove(bool bFinished)
{
	if (bFinished)
	{
		RerunConstructionScripts();
	}
}

void AActor::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// Dragging a value rebuilds nothing until the drag ends.
	if (PropertyChangedEvent.ChangeType != EPropertyChangeType::Interactive)
	{
		RerunConstructionScripts();
	}
}

void AActor::PostDuplicate(bool bDuplicateForPIE)
{
	Super::PostDuplicate(bDuplicateForPIE);
	bActorHasBegunPlay = false;
	bActorIsBeingDestroyed = false;
	bActorInitialized = false;
}

void AActor::PostLoad()
{
	Super::PostLoad();
}
