#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

struct FWorldContext;
class UWorld;

/**
 * The object that lives as long as one running game: a game's, or one play-in-editor session's. Its world context
 * says which world it plays. Objects that must outlive the levels the game travels through register with it.
 */
UCLASS(config = Game, transient)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	/** The world of the context this instance plays; null before a context is given. */
	UWorld* GetWorld() const override;
	FWorldContext* GetWorldContext() const { return WorldContext; }

	/** Keeps Object alive until it is unregistered (or this instance goes). A second registration changes nothing. */
	void RegisterReferencedObject(UObject* ObjectToReference);
	void UnregisterReferencedObject(UObject* ObjectToReference);

	/** Ties the instance to the context it plays; the engine does this when it makes the context. */
	STANDIN_TEST_HOOK void StandInSetWorldContext(FWorldContext* InWorldContext) { WorldContext = InWorldContext; }

protected:
	FWorldContext* WorldContext = nullptr;

	/** Kept alive on behalf of others (asynchronous Blueprint actions, for one). */
	UPROPERTY()
	TArray<UObject*> ReferencedObjects;
};
