#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	return FMath::Max(OverrideMaterials.Num(), StaticMesh ? StaticMesh->StaticMaterials.Num() : 0);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = UMeshComponent::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}
