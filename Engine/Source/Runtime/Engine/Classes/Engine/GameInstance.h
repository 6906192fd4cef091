#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UEngine;
class UGameViewportClient;
struct FWorldContext;

/**
 * The game session of one game or play-in-editor world: it lives from the start of play to its end and knows the
 * engine's world context of its world, and through it the game viewport client the players' input comes in by.
 */
UCLASS(config = Game, transient, BlueprintType, Blueprintable)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	/** The session starts; the world has not begun play yet. */
	virtual void Init() {}
	/** The session ends; the world is about to leave play. */
	virtual void Shutdown() {}

	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	/** The viewport client of the session's context; null once the session ended. */
	UGameViewportClient* GetGameViewportClient() const;

	/**
	 * Starts the session of a context the engine has made with its world (the stand-in's engine makes the world
	 * before the session): the instance, its game viewport client with an open viewport, then Init.
	 */
	STANDIN_TEST_HOOK static UGameInstance* StartStandInSession(UEngine* Engine, FWorldContext& Context);
	/** Shutdown, then the viewport closes and the context and its world forget the session. */
	STANDIN_TEST_HOOK void EndStandInSession();

protected:
	FWorldContext* WorldContext = nullptr;
};
