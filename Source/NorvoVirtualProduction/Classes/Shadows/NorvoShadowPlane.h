#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoShadowPlane.generated.h"

class UStaticMeshComponent;

/** A plain plane whose size the shadow catcher keeps equal to its capture area. */
UCLASS(Config = Engine)
class NORVOVIRTUALPRODUCTION_API ANorvoShadowPlane : public AActor
{
	GENERATED_BODY()

public:
	ANorvoShadowPlane();

	UStaticMeshComponent* GetPlane() const { return Plane; }

protected:
	UPROPERTY(VisibleAnywhere, Instanced, Category = "Norvo")
	UStaticMeshComponent* Plane = nullptr;
};
