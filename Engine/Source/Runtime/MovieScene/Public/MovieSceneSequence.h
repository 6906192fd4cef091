#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSignedObject.h"
#include "MovieSceneSequence.generated.h"

class UMovieScene;

/** An asset that plays a movie scene: it owns the movie scene and knows how its bindings find their objects. */
UCLASS(Abstract, BlueprintType)
class MOVIESCENE_API UMovieSceneSequence : public UMovieSceneSignedObject
{
	GENERATED_BODY()

public:
	/** The sequence's movie scene; each kind of sequence keeps its own. */
	virtual UMovieScene* GetMovieScene() const { return nullptr; }

	/** Ties a possessable binding to an object of the playback context. */
	virtual void BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context) {}
	virtual bool CanPossessObject(UObject& Object, UObject* InPlaybackContext) const { return false; }
	virtual void UnbindPossessableObjects(const FGuid& ObjectId) {}
	virtual bool CanAnimateObject(UObject& InObject) const { return true; }

	/** A template for a spawnable made from an existing object (a copy inside the movie scene); null when it cannot be. */
	virtual UObject* MakeSpawnableTemplateFromInstance(UObject& InSourceObject, FName ObjectName) { return nullptr; }

	virtual FText GetDisplayName() const { return FText::FromString(GetName()); }
};
