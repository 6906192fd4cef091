#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

class ULevel;
class UWorld;
struct FHitResult;

/**
 * Something placed in a level. An actor lives inside its level (its outer), is made by UWorld::SpawnActor or loaded
 * with its map, begins play when its world does (or when it is spawned into a playing world), ticks with a playing
 * world while its tick is enabled, and leaves play when it is destroyed or its world is torn down.
 */
UCLASS(BlueprintType, Blueprintable)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();
	AActor(const FObjectInitializer& ObjectInitializer);

	/** Tags for finding the actor (UGameplayStatics::GetAllActorsWithTag, ActorHasTag). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Actor)
	TArray<FName> Tags;

	/** The actor's tick: off unless a subclass allows it (PrimaryActorTick.bCanEverTick). */
	FActorTickFunction PrimaryActorTick;

	/** Hidden in game views. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	bool bHidden = false;

	/** How long the actor lives once it plays, in seconds; 0 is for ever. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Actor)
	float InitialLifeSpan = 0.f;

	UWorld* GetWorld() const override;
	/** The level holding the actor (its outer). */
	ULevel* GetLevel() const;

#if WITH_EDITOR
	/** The name shown in the editor; the object name until one is set. */
	const FString& GetActorLabel() const;
	void SetActorLabel(const FString& NewActorLabel, bool bMarkDirty = true);
#endif

	UFUNCTION(BlueprintCallable, Category = "Actor")
	bool ActorHasTag(FName Tag) const;

	/** Asks the world to destroy the actor: it leaves play and its level, and is collected later. */
	UFUNCTION(BlueprintCallable, Category = "Actor")
	virtual bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsPendingKill(); }

	/** Completes a deferred spawn (UWorld::SpawnActorDeferred): construction, components, and BeginPlay in a playing world. */
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);

	/** Runs BeginPlay once (components first registered and initialised); the world calls it. */
	void DispatchBeginPlay(bool bFromLevelStreaming = false);
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	/** Runs EndPlay once for a playing actor. */
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

	UFUNCTION(BlueprintCallable, Category = "Actor|Tick")
	void SetActorTickEnabled(bool bEnabled);
	UFUNCTION(BlueprintCallable, Category = "Actor|Tick")
	bool IsActorTickEnabled() const;
	/** Called by the world each frame the tick is due. */
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);

	UFUNCTION(BlueprintCallable, Category = "Rendering")
	virtual void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }

	// Components

	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	/** Every component the actor owns, in the order they were made. */
	const TSet<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	template <class ComponentType>
	void GetComponents(TArray<ComponentType*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (ComponentType* Typed = Cast<ComponentType>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	void GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors = false) const;
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		return Cast<T>(FindComponentByClass(T::StaticClass()));
	}
	TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// Place (the root component's)

	UFUNCTION(BlueprintCallable, Category = "Transformation")
	FVector GetActorLocation() const;
	UFUNCTION(BlueprintCallable, Category = "Transformation")
	FRotator GetActorRotation() const;
	UFUNCTION(BlueprintCallable, Category = "Transformation")
	FVector GetActorScale3D() const;
	UFUNCTION(BlueprintCallable, Category = "Transformation")
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	void SetActorRelativeTransform(const FTransform& NewRelativeTransform);

	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	/** The actor whose component this actor's root hangs under, or null. */
	AActor* GetAttachParentActor() const;
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

	AActor* GetOwner() const { return Owner; }
	virtual void SetOwner(AActor* NewOwner);

	ENetRole GetLocalRole() const { return ROLE_Authority; }
	bool HasAuthority() const { return true; }
	ENetMode GetNetMode() const { return NM_Standalone; }

	/** Time since the actor's world began, as the world counts it. */
	float GetGameTimeSinceCreation() const;

	// Life cycle, overridden by subclasses

	/** After the actor was spawned (not loaded), before its components initialise. */
	virtual void PostActorCreated() {}
	virtual void OnConstruction(const FTransform& Transform) {}
	/** Runs the actor's construction again (an edit in the editor does); only for actors of editor worlds. */
	virtual void RerunConstructionScripts();
	/** Whether the actor also ticks in editor viewports, outside play. */
	virtual bool ShouldTickIfViewportsOnly() const { return false; }
#if WITH_EDITOR
	/** The editor moved the actor; bFinished at the end of a drag. The finished move runs construction again. */
	virtual void PostEditMove(bool bFinished);
	/** A property edit runs construction again, as the editor does. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	virtual void PreInitializeComponents() {}
	virtual void PostInitializeComponents();
	virtual void Tick(float DeltaSeconds);
	/** Called by Destroy before the actor leaves its level. */
	virtual void Destroyed();
	/** The copy made for play-in-editor, after its properties were copied. */
	void PostDuplicate(bool bDuplicateForPIE) override;
	void PostLoad() override;

protected:
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	UPROPERTY(Category = "Utilities|Transformation")
	USceneComponent* RootComponent = nullptr;

	UFUNCTION(BlueprintCallable, Category = "Utilities|Transformation", meta = (DisplayName = "GetRootComponent"))
	USceneComponent* K2_GetRootComponent() const { return RootComponent; }

private:
	friend class UWorld;

	void InitializeComponents();
	void RegisterAllComponents();

#if WITH_EDITORONLY_DATA
	/** The label shown in the editor. */
	UPROPERTY()
	FString ActorLabel;
#endif

	UPROPERTY()
	AActor* Owner = nullptr;

	UPROPERTY()
	TSet<UActorComponent*> OwnedComponents;

	/** The transform the actor was spawned with, for a deferred spawn finished with another. */
	FTransform StandInSpawnTransform;
	bool bActorHasBegunPlay = false;
	bool bActorIsBeingDestroyed = false;
	bool bActorInitialized = false;
	float CreationTime = 0.f;
	float LifeSpanRemaining = 0.f;
};
