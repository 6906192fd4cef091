#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Info.h"
#include "WorldSettings.generated.h"

/** The settings of a map, held by the first actor of its persistent level. */
UCLASS(NotPlaceable)
class ENGINE_API AWorldSettings : public AInfo
{
	GENERATED_BODY()

public:
	AWorldSettings();
	AWorldSettings(const FObjectInitializer& ObjectInitializer);

	/** The game mode this map plays with, overriding the project's default; none to use the default. */
	UPROPERTY(EditAnywhere, Category = GameMode, meta = (DisplayName = "GameMode Override"))
	TSubclassOf<AGameModeBase> DefaultGameMode;

	/** Seconds of game time per second of real time. */
	UPROPERTY(EditAnywhere, Category = World)
	float TimeDilation = 1.f;

	/** Called by the world when play begins: every actor of the world begins play. */
	virtual void NotifyBeginPlay();
};
