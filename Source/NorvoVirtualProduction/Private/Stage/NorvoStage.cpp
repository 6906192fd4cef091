/*
 * Makes a level's first stage actor the parent of the camera that suits the virtual-production
 * mode in the project settings. The constructor gives only that first stage its axis gizmo and
 * tag. OnConstruction reconciles attached and tagged cameras with the mode: it destroys those the
 * mode rejects and spawns a camera of the mode's class when no suitable one is left. Stages
 * carrying the sequencer tag instead gather sequencer cameras. Editor moves of the stage are
 * forwarded to its camera.
 */
#include "Stage/NorvoStage.h"

#include "Cameras/NorvoCameraBase.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "INorvoVirtualProduction.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInterface.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraInterface.h"
#include "NorvoCameraNDisplay.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	const FName StageTag(TEXT("NorvoStage"));
	const FName SequencerTag(TEXT("SequencerActor"));
}

ANorvoStage::ANorvoStage()
{
	// Only a level's first stage is one: a second stays an empty, untagged actor that nothing finds.
	TArray<AActor*> Stages;
	// Without a world no search runs, so the stage being built always counts as the first.
	if (GetWorld())
	{
		UGameplayStatics::GetAllActorsWithTag(this, StageTag, Stages);
	}
	if (Stages.Num() > 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("There is already a NorvoStage in this scene. There should only ever be one stage"));
		return;
	}

	Axis = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Axis"));
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> AxisMesh(TEXT("/Engine/EditorMeshes/Axis_Guide"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> AxisMaterial(TEXT("/NorvoTessaly/StarterContent/Materials/NorvoAxisMaterial"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> AxisLabelMaterial(TEXT("/NorvoTessaly/StarterContent/Materials/NorvoAxisLabelMaterial"));
	if (UStaticMesh* Mesh = AxisMesh.Get())
	{
		Axis->SetStaticMesh(Mesh);
	}
	Axis->SetMaterial(0, AxisMaterial.Get());
	Axis->SetMaterial(1, AxisLabelMaterial.Get());
	// The axis gizmo is for the editor only and is hidden while playing.
	SetActorHiddenInGame(true);
	// This tag is how this constructor and the stage manager find the stage.
	Tags.Add(StageTag);
	Tags.Add(TEXT("QLR-Remove"));
	RootComponent = Axis;
}

// Returns the first attached actor of either camera class, in the order GetAttachedActors gives,
// or null when none is attached.
AActor* ANorvoStage::FindNorvoCamera()
{
	TArray<AActor*> Attached;
	GetAttachedActors(Attached);
	for (AActor* Actor : Attached)
	{
		if (Actor->IsA(ANorvoCameraBase::StaticClass()) || Actor->IsA(ANorvoCameraNDisplay::StaticClass()))
		{
			return Actor;
		}
	}
	return nullptr;
}

#if WITH_EDITOR
void ANorvoStage::PostEditMove(bool bFinished)
{
	if (AActor* Camera = FindNorvoCamera())
	{
		// The camera receives the same finished flag, so a stage drag is reported to it as well.
		Camera->PostEditMove(bFinished);
	}
	Super::PostEditMove(bFinished);
}
#endif

// Every camera-base actor with the sequencer tag, other than the stage, is attached; its existing
// relative transform becomes its offset from the stage.
void ANorvoStage::GatherSequencerCameras()
{
	TArray<AActor*> Spawned;
	UGameplayStatics::GetAllActorsWithTag(this, SequencerTag, Spawned);
	for (AActor* Actor : Spawned)
	{
		if (Actor != this && Actor->IsA(ANorvoCameraBase::StaticClass()))
		{
			Actor->AttachToActor(this, FAttachmentTransformRules::KeepRelativeTransform);
		}
	}
}

void ANorvoStage::OnConstruction(const FTransform& Transform)
{
	// The base class's construction is not run: the stage's is the reconciliation alone.
	if (ActorHasTag(SequencerTag))
	{
		GatherSequencerCameras();
		return;
	}
	TArray<AActor*> Attached;
	GetAttachedActors(Attached);
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings)
	{
		return;
	}
	const ENorvoVirtualProductionMode Mode = Settings->Mode;

	// A rejected camera resets bFound even if an earlier camera was accepted. Example: attached
	// [allowed, rejected] ends false, so the loose tagged cameras are searched too.
	bool bFound = false;
	for (AActor* Actor : Attached)
	{
		INorvoCameraInterface* Camera = Cast<INorvoCameraInterface>(Actor);
		if (!Camera)
		{
			// A cluster camera carries no camera interface but is the stage's camera all the same.
			bFound |= Actor->IsA(ANorvoCameraNDisplay::StaticClass());
			continue;
		}
		// Spawned cameras are neither counted nor removed.
		if (Camera->IsSpawned())
		{
			continue;
		}
		if (Camera->IsAllowedMode(Mode))
		{
			bFound = true;
		}
		else
		{
			UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("The camera attached to the NorvoStage is not correct for this mode. Removing."));
			Actor->Destroy();
			bFound = false;
		}
	}

	if (!bFound)
	{
		TArray<AActor*> Loose;
		// Tagged cameras anywhere in the level are considered here, including ones already under
		// the stage, and follow the same accept-or-destroy rule.
		UGameplayStatics::GetAllActorsWithTag(this, TEXT("NorvoCamera"), Loose);
		for (AActor* Actor : Loose)
		{
			ANorvoCameraBase* Camera = Cast<ANorvoCameraBase>(Actor);
			if (!Camera)
			{
				// Tracked CG and preview cameras belong under the stage whatever the mode.
				if (Actor->IsA(ANorvoCameraCGBase::StaticClass()) || Actor->IsA(ANorvoCameraPreview::StaticClass()))
				{
					Actor->AttachToActor(this, FAttachmentTransformRules::KeepRelativeTransform);
					bFound = true;
				}
				continue;
			}
			if (Camera->IsSpawned())
			{
				continue;
			}
			if (Camera->IsAllowedMode(Mode))
			{
				Camera->AttachToActor(this, FAttachmentTransformRules::KeepRelativeTransform);
				bFound = true;
			}
			else
			{
				UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("The camera in the scene is not correct for this mode. Removing."));
				Camera->Destroy();
				bFound = false;
			}
		}
	}

	FActorSpawnParameters SpawnParameters;
	SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// A key camera is wanted only in pre-keyer mode with key output switched on.
	const bool bWantsKeyCamera = Mode == ENorvoVirtualProductionMode::ZVP_PreKeyer && Settings->bPreKeyerOutputKey;
	if (bFound)
	{
		// With a camera in place, only a missing key camera is added; an existing one found by tag
		// is left alone.
		if (bWantsKeyCamera)
		{
			TArray<AActor*> KeyCameras;
			UGameplayStatics::GetAllActorsWithTag(this, TEXT("NorvoCameraPreKeyerKey"), KeyCameras);
			if (KeyCameras.Num() == 0)
			{
				SpawnAndAttach(ANorvoCameraPreKeyerKey::StaticClass(), SpawnParameters);
			}
		}
	}
	else if (GetWorld())
	{
		// Spawning needs a world; without one the stage is left cameraless.
		SpawnAndAttach(UNorvoMultiCameraManager::ClassForMode(Mode), SpawnParameters);
		if (bWantsKeyCamera)
		{
			SpawnAndAttach(ANorvoCameraPreKeyerKey::StaticClass(), SpawnParameters);
		}
	}
}

// The spawn parameters arrive by value; callers set AlwaysSpawn so a camera is placed even when it
// overlaps geometry.
void ANorvoStage::SpawnAndAttach(UClass* Class, FActorSpawnParameters SpawnParameters)
{
	UWorld* World = GetWorld();
	// The studio and cluster modes have no camera class: their cameras are placed by hand.
	if (!World || !Class)
	{
		return;
	}
	AActor* Spawned = World->SpawnActor(Class, &FVector::ZeroVector, &FRotator::ZeroRotator, SpawnParameters);
	if (!Spawned)
	{
		return;
	}
	// Snapping puts the camera at the stage's location and rotation but keeps the camera's own
	// scale.
	Spawned->AttachToActor(this, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
	if (USceneComponent* Root = Spawned->GetRootComponent())
	{
		// The relative location is zeroed again so the camera's root sits exactly on the stage
		// origin.
		Root->SetRelativeLocation(FVector::ZeroVector);
	}
}
