#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UEngine;
class UGameViewportClient;
class UWorld;
struct FWorldContext;

/**
 * The object that lives as long as one running game: a game's, or one play-in-editor session's. Its world context
 * says which world it plays, and through it which game viewport client the players' input comes in by. Objects that
 * must outlive the levels the game travels through register with it.
 */
UCLASS(config = Game, transient, BlueprintType, Blueprintable)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	/** The session starts; the world has not begun play yet. */
	virtual void Init() {}
	/** The session ends, once its world left play. */
	virtual void Shutdown() {}

	/** The world of the context this instance plays; null before a context is given and after the session ended. */
	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	/** The viewport client of the session's context; null once the session ended. */
	UGameViewportClient* GetGameViewportClient() const;

	/** Keeps Object alive until it is unregistered (or this instance goes). A second registration changes nothing. */
	void RegisterReferencedObject(UObject* ObjectToReference);
	void UnregisterReferencedObject(UObject* ObjectToReference);

	/**
	 * Starts the session of a context the engine has made with its world (the stand-in's engine makes the world
	 * before the session): the instance, its game viewport client with an open viewport, then Init.
	 */
	STANDIN_TEST_HOOK static UGameInstance* StartStandInSession(UEngine* Engine, FWorldContext& Context);
	/** Shutdown, then the viewport closes and the context and its world forget the session. */
	STANDIN_TEST_HOOK void EndStandInSession();

protected:
	FWorldContext* WorldContext = nullptr;

	/** Kept alive on behalf of others (asynchronous Blueprint actions, for one). */
	UPROPERTY()
	TArray<UObject*> ReferencedObjects;
};
