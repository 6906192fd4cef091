#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "GameFramework/PlayerController.h"
#include "GameModeBase.generated.h"

/**
 * The rules of a playing world: spawned by the world when a game or play-in-editor session starts (the map's world
 * settings name it, or the project's default does), it makes the player's controller and starts play.
 */
UCLASS(Blueprintable)
class ENGINE_API AGameModeBase : public AInfo
{
	GENERATED_BODY()

public:
	AGameModeBase();
	AGameModeBase(const FObjectInitializer& ObjectInitializer);

	/** The class of the controller made for the player. */
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly, Category = Classes)
	TSubclassOf<APlayerController> PlayerControllerClass;

	/** The map is being set up to play with this mode. */
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	/** Makes the player's controller (PlayerControllerClass) in the mode's world. */
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
	/** Begins play: the world's actors begin play through the world settings. */
	virtual void StartPlay();
	bool HasMatchStarted() const { return bMatchStarted; }

private:
	bool bMatchStarted = false;
};
