#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "PlayerController.generated.h"

/** The controller of a local player; console commands given for a player run through it. */
UCLASS(Blueprintable)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();
	APlayerController(const FObjectInitializer& ObjectInitializer);

	bool IsLocalPlayerController() const { return true; }

	/** Runs a console command as typed by this player (through the engine's Exec); returns what it printed. */
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);
};
