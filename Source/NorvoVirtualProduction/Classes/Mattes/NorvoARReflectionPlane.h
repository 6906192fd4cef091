#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoARReflectionPlane.generated.h"

class UMaterialInstance;
class UStaticMeshComponent;

/** A plane with the material for reflections in AR mode, drawn into the custom-depth stencil buffer. */
UCLASS(Config = Engine, BlueprintType)
class NORVOVIRTUALPRODUCTION_API ANorvoARReflectionPlane : public AActor
{
	GENERATED_BODY()

public:
	ANorvoARReflectionPlane();

	/** The reflection plane; the root component. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Instanced, Category = "Norvo")
	UStaticMeshComponent* PlaneMesh = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	UMaterialInstance* ARReflectionMaterialInstance = nullptr;
};
