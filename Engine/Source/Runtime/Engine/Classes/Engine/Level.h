#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class AWorldSettings;
class UWorld;

/**
 * The actors of a world (its persistent level): the level is their outer and lists them in the order they were made
 * or loaded. The first actor is the world's settings.
 */
UCLASS()
class ENGINE_API ULevel : public UObject
{
	GENERATED_BODY()

public:
	ULevel();

	/** Every actor of the level; null where one was destroyed until the list is compacted. */
	UPROPERTY()
	TArray<AActor*> Actors;

	/** The world this level belongs to. */
	UPROPERTY(Transient)
	UWorld* OwningWorld = nullptr;

	UWorld* GetWorld() const override { return OwningWorld; }

	AWorldSettings* GetWorldSettings(bool bChecked = true) const;
	void SetWorldSettings(AWorldSettings* NewWorldSettings);

	/** Whether this is its world's persistent level. */
	bool IsPersistentLevel() const;

	/** The actor running the level's script (a level script actor among its actors); null when it has none. */
	class ALevelScriptActor* GetLevelScriptActor() const;

	/** Drops the entries of destroyed actors. */
	STANDIN_TEST_HOOK void CompactActors();

	/** A loaded level lists the actors saved inside it and finds its world settings. */
	void PostLoad() override;

private:
	UPROPERTY()
	AWorldSettings* WorldSettings = nullptr;
};
