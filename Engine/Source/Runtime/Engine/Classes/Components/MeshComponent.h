#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

/** A primitive drawn from a mesh asset, with per-slot material overrides. */
UCLASS(Abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	/** Materials that replace the mesh's own, per slot; null entries keep the mesh's. */
	UPROPERTY(EditAnywhere, Category = Rendering)
	TArray<UMaterialInterface*> OverrideMaterials;

	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
};
