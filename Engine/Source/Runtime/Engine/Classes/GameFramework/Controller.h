#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

/** Something that controls a pawn: a player or an AI. */
UCLASS(Abstract, NotPlaceable)
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()

public:
	AController();
	AController(const FObjectInitializer& ObjectInitializer);

	virtual bool IsLocalController() const { return true; }
	bool IsPlayerController() const;

	void PostInitializeComponents() override;
	void Destroyed() override;
};
