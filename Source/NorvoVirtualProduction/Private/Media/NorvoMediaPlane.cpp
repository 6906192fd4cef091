#include "Media/NorvoMediaPlane.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	// The engine's plane is 100 x 100 and faces up: turned to face along the parent's forward axis, and scaled to
	// a 16:9 frame of 160 x 90.
	const FRotator PlaneRotation(0.f, 90.f, 90.f);
	constexpr float PlaneWidthScale = 1.6f;
	constexpr float PlaneHeightScale = 0.9f;
}

ANorvoMediaPlane::ANorvoMediaPlane()
{
	Tags.Add(TEXT("NorvoMediaPlane"));
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> PlaneMesh(TEXT("/Engine/BasicShapes/Plane"));
	if (MediaMesh)
	{
		MediaMesh->SetStaticMesh(PlaneMesh.Get());
		MediaMesh->SetRelativeLocation(FVector(0.f, 0.f, 0.f));
		MediaMesh->SetRelativeRotation(PlaneRotation);
		MediaMesh->SetRelativeScale3D(FVector(PlaneWidthScale, PlaneHeightScale, 1.f));
		// The talent sees the plane only on the monitors, yet it still casts the subject's shadow into the scene.
		MediaMesh->SetHiddenInGame(true);
		MediaMesh->SetCastShadow(true);
		MediaMesh->SetCastHiddenShadow(true);
		MediaMesh->SetLightingChannels(true, false, false);
	}
}

void ANorvoMediaPlane::PostActorCreated()
{
	Super::PostActorCreated();
	ApplyMediaMaterial(TEXT("/NorvoTessaly/Compositing/MediaPlane_Mat"));
}

void ANorvoMediaPlane::SetRelativeDistanceAndScale(float Distance, float Scale)
{
	if (!MediaMesh)
	{
		return;
	}
	MediaMesh->SetRelativeLocation(FVector(Distance, 0.f, 0.f));
	MediaMesh->SetRelativeRotation(PlaneRotation);
	MediaMesh->SetRelativeScale3D(FVector(PlaneWidthScale * Scale, PlaneHeightScale * Scale, Scale));
}
