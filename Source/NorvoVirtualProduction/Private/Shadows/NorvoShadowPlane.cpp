/*
 * Shows the engine's basic plane mesh as the actor's root, casting no shadow itself while drawing
 * into the custom depth buffer.
 */
#include "Shadows/NorvoShadowPlane.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "UObject/ConstructorHelpers.h"

ANorvoShadowPlane::ANorvoShadowPlane()
{
	Plane = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("ShadowPlane"));
	RootComponent = Plane;
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> PlaneMesh(TEXT("/Engine/BasicShapes/Plane"));
	Plane->SetStaticMesh(PlaneMesh.Get());
	Plane->SetCastShadow(false);
	Plane->SetRenderCustomDepth(true);
}
