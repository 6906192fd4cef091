#include "Mattes/NorvoSphere.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "NorvoLiveLinkComponentController.h"
#include "UObject/ConstructorHelpers.h"

ANorvoSphere::ANorvoSphere()
{
	NorvoLiveLink = CreateDefaultSubobject<UNorvoLiveLinkComponentController>(TEXT("NorvoLiveLink"));
	Sphere = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Sphere"));

	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> SphereMesh(TEXT("/Engine/BasicShapes/Sphere"));
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> BasicMaterial(TEXT("/Engine/BasicShapes/BasicShapeMaterial"));
	if (UStaticMesh* Mesh = SphereMesh.Get())
	{
		Sphere->SetStaticMesh(Mesh);
	}
	Sphere->SetRelativeTransform(FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(0.25f, 0.25f, 0.25f)));
	Sphere->SetMaterial(0, BasicMaterial.Get());
	RootComponent = Sphere;
}
