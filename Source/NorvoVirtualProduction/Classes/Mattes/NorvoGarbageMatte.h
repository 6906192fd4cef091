#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoGarbageMatte.generated.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMeshComponent;

/**
 * Garbage Matte: a plane drawn into the custom-depth stencil buffer, where the keying cameras' materials cut the
 * video away. The feather of its edge is a live material parameter.
 */
UCLASS(Config = Engine, meta = (ToolTip = "Garbage Matte"))
class NORVOVIRTUALPRODUCTION_API ANorvoGarbageMatte : public AActor
{
	GENERATED_BODY()

public:
	ANorvoGarbageMatte();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo", meta = (ToolTip = "How much to feather a single edge of the garbage matte - normalised 0-1."))
	float Feather = 0.25f;

#if WITH_EDITOR
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
#endif
	void Tick(float DeltaSeconds) override;
	bool ShouldTickIfViewportsOnly() const override { return true; }

	UStaticMeshComponent* GetGarbagePlane() const { return GarbagePlane; }
	UMaterialInstanceDynamic* GetFeatherMaterial() const { return GarbageMatteMaterialInstanceDynamic; }

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UStaticMeshComponent* GarbagePlane = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UMaterialInterface* GarbageMatteMaterial = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UMaterialInstanceDynamic* GarbageMatteMaterialInstanceDynamic = nullptr;

private:
	void UpdateGarbageMatteFeather();
};
