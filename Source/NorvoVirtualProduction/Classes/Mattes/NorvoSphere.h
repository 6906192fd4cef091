#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NorvoSphere.generated.h"

class UNorvoLiveLinkComponentController;
class UStaticMeshComponent;

/** A small sphere that a LiveLink subject moves: shows a tracked object in the scene. */
UCLASS(Config = Engine)
class NORVOVIRTUALPRODUCTION_API ANorvoSphere : public AActor
{
	GENERATED_BODY()

public:
	ANorvoSphere();

	UPROPERTY(EditAnywhere, Instanced, Category = "Norvo")
	UStaticMeshComponent* Sphere = nullptr;

	UNorvoLiveLinkComponentController* GetNorvoLiveLink() const { return NorvoLiveLink; }

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced, Category = "Norvo")
	UNorvoLiveLinkComponentController* NorvoLiveLink = nullptr;
};
