#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "NorvoStage.generated.h"

class UStaticMeshComponent;

/**
 * The stage origin: the point of the virtual world that stands for the origin of the physical studio. The tracked
 * camera of the production mode hangs under it, so moving the stage moves the whole camera rig. A level holds one.
 *
 * Every construction (placing, moving, loading, editing) makes sure one camera suited to the production mode is
 * attached: an unsuited camera is removed, a suitable loose one is attached, and one is spawned when none is found.
 */
UCLASS(Config = Engine)
class NORVOVIRTUALPRODUCTION_API ANorvoStage : public AActor
{
	GENERATED_BODY()

public:
	ANorvoStage();

	/** The axis gizmo and root; absent on a second stage of a level. */
	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UStaticMeshComponent* Axis = nullptr;

	/** The camera attached to this stage, or null. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	AActor* FindNorvoCamera();

#if WITH_EDITOR
	/** An editor move of the stage reaches its camera too. */
	void PostEditMove(bool bFinished) override;
#endif
	void OnConstruction(const FTransform& Transform) override;

private:
	void SpawnAndAttach(UClass* Class, FActorSpawnParameters SpawnParameters);
	/** A stage spawned by a level sequence takes in the other cameras that sequence spawned, and does nothing else. */
	void GatherSequencerCameras();
};
