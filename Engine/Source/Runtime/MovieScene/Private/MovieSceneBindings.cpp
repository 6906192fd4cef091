/*
 * Constructs spawnables and possessables, each with a newly generated guid, so two made with the
 * same name still get distinct identities.
 */
#include "MovieScenePossessable.h"
#include "MovieSceneSpawnable.h"

FMovieSceneSpawnable::FMovieSceneSpawnable(const FString& InitialName, UObject& InObjectTemplate)
	: Guid(FGuid::NewGuid())
	, Name(InitialName)
	, ObjectTemplate(&InObjectTemplate)
{
}

FMovieScenePossessable::FMovieScenePossessable(const FString& InitialName, UClass* InPossessedObjectClass)
	: Guid(FGuid::NewGuid())
	, Name(InitialName)
	, PossessedObjectClass(InPossessedObjectClass)
{
}
