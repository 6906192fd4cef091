#include "Cameras/NorvoCameraPreKeyerFill.h"

#include "Camera/CameraComponent.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"

ANorvoCameraPreKeyerFill::ANorvoCameraPreKeyerFill(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Tags.Add(TEXT("NorvoCameraPreKeyer"));
}

int32 ANorvoCameraPreKeyerFill::MediaOutputCount()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	return !Settings || Settings->bPreKeyerOutputKey ? 2 : 1;
}

void ANorvoCameraPreKeyerFill::PostActorCreated()
{
	Super::PostActorCreated();
	if (UMaterial* Material = LoadObject<UMaterial>(nullptr, TEXT("/NorvoTessaly/Compositing/PostProcess/PPBeforeTranslucency_Mat")))
	{
		PPBeforeTranslucencyMaterialInstance = UMaterialInstanceDynamic::Create(Material, this);
	}
	if (UMaterial* Material = LoadObject<UMaterial>(nullptr, TEXT("/NorvoTessaly/Compositing/PostProcess/PPAfterTonemapperPreKeyer_Mat")))
	{
		PPAfterTonemapperMaterialInstance = UMaterialInstanceDynamic::Create(Material, this);
	}
}

void ANorvoCameraPreKeyerFill::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	if (UCameraComponent* CameraComponent = GetCameraComponent())
	{
		FPostProcessSettings& PostProcess = CameraComponent->PostProcessSettings;
		PostProcess.WeightedBlendables.Array.Reset();
		PostProcess.AddBlendable(PPBeforeTranslucencyMaterialInstance, 1.0f);
		PostProcess.AddBlendable(PPAfterTonemapperMaterialInstance, 1.0f);
	}
}

void ANorvoCameraPreKeyerFill::BeginPlay()
{
	Super::BeginPlay();
	if (ShouldSetActiveCamera())
	{
		RequestActiveCamera();
	}
}

void ANorvoCameraPreKeyerFill::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// A switch that was refused, or a list reloaded, leaves nothing active: the fill camera asks again.
	if (!ShouldSetActiveCamera())
	{
		return;
	}
	UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	if (Manager && !Manager->HasPendingCamera() && !Manager->HasActiveCamera())
	{
		RequestActiveCamera();
	}
}

void ANorvoCameraPreKeyerFill::RequestActiveCamera()
{
	if (UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get())
	{
		Manager->SetActiveCamera(this, true, true);
	}
}
