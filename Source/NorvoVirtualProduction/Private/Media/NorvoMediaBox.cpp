#include "Media/NorvoMediaBox.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "UObject/ConstructorHelpers.h"

ANorvoMediaBox::ANorvoMediaBox()
{
	Tags.Add(TEXT("NorvoMediaBox"));
	static ConstructorHelpers::FObjectFinderOptional<UStaticMesh> CubeMesh(TEXT("/Engine/BasicShapes/Cube"));
	if (MediaMesh)
	{
		MediaMesh->SetStaticMesh(CubeMesh.Get());
		MediaMesh->SetRelativeTransform(FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(10.f, 10.f, 10.f)));
	}
}
