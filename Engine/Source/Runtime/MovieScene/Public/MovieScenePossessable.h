#pragma once

#include "CoreMinimal.h"
#include "MovieScenePossessable.generated.h"

/** An object that exists outside the sequence (an actor of the level) and that the sequence takes over while it plays. */
USTRUCT()
struct MOVIESCENE_API FMovieScenePossessable
{
	GENERATED_BODY()

	FMovieScenePossessable() = default;
	FMovieScenePossessable(const FString& InitialName, UClass* InPossessedObjectClass);

	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }
	const FString& GetName() const { return Name; }
	void SetName(const FString& InName) { Name = InName; }
	UClass* GetPossessedObjectClass() const { return PossessedObjectClass; }
	const FGuid& GetParent() const { return ParentGuid; }
	void SetParent(const FGuid& InParentGuid) { ParentGuid = InParentGuid; }

private:
	UPROPERTY()
	FGuid Guid;

	UPROPERTY()
	FString Name;

	UPROPERTY()
	UClass* PossessedObjectClass = nullptr;

	UPROPERTY()
	FGuid ParentGuid;
};
