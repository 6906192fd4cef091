#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "GameEngine.generated.h"

/** The engine of a process that runs as a game (-game). */
UCLASS(config = Engine, transient)
class ENGINE_API UGameEngine : public UEngine
{
	GENERATED_BODY()

public:
	UGameEngine();

	/** After the configured providers: the game's default map (or a blank map) opens as the game world and begins play. */
	void Start() override;
	/** The game world leaves play and is destroyed before the engine's own pre-exit. */
	void PreExit() override;
};
