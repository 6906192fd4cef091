#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSpawnable.generated.h"

/** Who destroys a spawned object: the sequence that spawned it, the root sequence, or nobody (it stays). */
UENUM()
enum class ESpawnOwnership : uint8
{
	InnerSequence,
	MasterSequence,
	External,
};

/**
 * An object the sequence makes while it plays, from a template it keeps (for a recorded actor, a copy of the actor
 * inside the movie scene), under a binding guid that its tracks belong to.
 */
USTRUCT()
struct MOVIESCENE_API FMovieSceneSpawnable
{
	GENERATED_BODY()

	FMovieSceneSpawnable() = default;
	FMovieSceneSpawnable(const FString& InitialName, UObject& InObjectTemplate);

	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	const FString& GetName() const { return Name; }
	void SetName(const FString& InName) { Name = InName; }
	UObject* GetObjectTemplate() { return ObjectTemplate; }
	const UObject* GetObjectTemplate() const { return ObjectTemplate; }
	void SetObjectTemplate(UObject* InObjectTemplate) { ObjectTemplate = InObjectTemplate; }
	ESpawnOwnership GetSpawnOwnership() const { return Ownership; }
	void SetSpawnOwnership(ESpawnOwnership InOwnership) { Ownership = InOwnership; }

	const TArray<FGuid>& GetChildPossessables() const { return ChildPossessables; }
	void AddChildPossessable(const FGuid& ChildGuid) { ChildPossessables.AddUnique(ChildGuid); }
	bool RemoveChildPossessable(const FGuid& ChildGuid) { return ChildPossessables.Remove(ChildGuid) > 0; }

private:
	UPROPERTY()
	FGuid Guid;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	UObject* ObjectTemplate = nullptr;

	UPROPERTY()
	TArray<FGuid> ChildPossessables;

	UPROPERTY()
	ESpawnOwnership Ownership = ESpawnOwnership::InnerSequence;
};
