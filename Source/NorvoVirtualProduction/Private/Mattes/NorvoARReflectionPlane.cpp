#include "Mattes/NorvoARReflectionPlane.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInstance.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	/** Drawn into the stencil with the garbage mattes' value, so AR compositing finds the reflecting floor. */
	constexpr int32 ReflectionPlaneStencilValue = 253;
}

ANorvoARReflectionPlane::ANorvoARReflectionPlane()
{
	Tags.Add(TEXT("NorvoARReflectionPlane"));
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
	PlaneMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("MediaMesh"));
	RootComponent = PlaneMesh;

	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> Plane(TEXT("/Engine/BasicShapes/Plane"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInstance> ReflectionMaterial(TEXT("/NorvoTessaly/Compositing/ARReflection_MI"));
	ARReflectionMaterialInstance = ReflectionMaterial.Get();
	if (UStaticMesh* Mesh = Plane.Get())
	{
		PlaneMesh->SetStaticMesh(Mesh);
	}
	PlaneMesh->SetRelativeTransform(FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(3.f, 3.f, 3.f)));
	PlaneMesh->SetRenderCustomDepth(true);
	PlaneMesh->SetCustomDepthStencilValue(ReflectionPlaneStencilValue);
	PlaneMesh->SetMaterial(0, ARReflectionMaterialInstance);
}
