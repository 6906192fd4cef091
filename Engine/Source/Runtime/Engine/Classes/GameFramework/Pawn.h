#pragma once

#include "CoreMinimal.h"
#include "AI/Navigation/NavAgentInterface.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;

/** An actor a player or an AI can possess and look through. */
UCLASS(config = Game, BlueprintType, Blueprintable, HideCategories = (Navigation))
class ENGINE_API APawn : public AActor, public INavAgentInterface
{
	GENERATED_BODY()

public:
	APawn();
	APawn(const FObjectInitializer& ObjectInitializer);

	/** The controller possessing the pawn, or null. */
	UPROPERTY(Transient)
	AController* Controller = nullptr;

	AController* GetController() const { return Controller; }

	FVector GetNavAgentLocation() const override { return GetActorLocation(); }
};
