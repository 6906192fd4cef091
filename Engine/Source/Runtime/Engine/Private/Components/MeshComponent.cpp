#include "Components/MeshComponent.h"

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	// The engine caps slots far below this; a wild index must not grow the array without bound.
	constexpr int32 MaxSlots = 256;
	if (ElementIndex < 0 || ElementIndex >= MaxSlots)
	{
		return;
	}
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		OverrideMaterials.SetNumZeroed(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
}
