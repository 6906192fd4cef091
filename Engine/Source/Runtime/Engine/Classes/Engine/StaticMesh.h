#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

/** A material slot of a static mesh. */
USTRUCT(BlueprintType)
struct ENGINE_API FStaticMaterial
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	UMaterialInterface* MaterialInterface = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	FName MaterialSlotName;
};

/**
 * A mesh asset. The stand-in draws nothing: a mesh is its material slots and the size of its bounding box, which is
 * what placement code reasons with.
 */
UCLASS(BlueprintType)
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	TArray<FStaticMaterial> StaticMaterials;

	/** Half the size of the mesh's bounding box, in the mesh's own units, around its origin. */
	UPROPERTY(EditAnywhere, Category = StaticMesh)
	FVector StandInBoundsExtent = FVector(0.f, 0.f, 0.f);

	/** The material of a slot, or null. */
	UFUNCTION(BlueprintCallable, Category = "StaticMesh")
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

	/** The bounding box around the mesh's origin. */
	FBox GetBoundingBox() const { return FBox(-StandInBoundsExtent, StandInBoundsExtent); }
};
