/*
 * Holds one bound object's guid, name and track list. Each track is added at most once, and
 * RemoveTrack reports whether anything was removed.
 */
#pragma once

#include "CoreMinimal.h"
#include "MovieSceneBinding.generated.h"

class UMovieSceneTrack;

/** The tracks of one bound object (a spawnable or a possessable), under the object's guid and name. */
USTRUCT()
struct MOVIESCENE_API FMovieSceneBinding
{
	GENERATED_BODY()

	FMovieSceneBinding() = default;
	FMovieSceneBinding(const FGuid& InObjectGuid, const FString& InBindingName)
		: ObjectGuid(InObjectGuid)
		, BindingName(InBindingName)
	{
	}
	FMovieSceneBinding(const FGuid& InObjectGuid, const FString& InBindingName, const TArray<UMovieSceneTrack*>& InTracks)
		: ObjectGuid(InObjectGuid)
		, BindingName(InBindingName)
		, Tracks(InTracks)
	{
	}

	void SetObjectGuid(const FGuid& InObjectGuid) { ObjectGuid = InObjectGuid; }
	const FGuid& GetObjectGuid() const { return ObjectGuid; }
	void SetName(const FString& InBindingName) { BindingName = InBindingName; }
	const FString& GetName() const { return BindingName; }

	/* AddUnique makes adding the same track twice a no-op, so the list never holds a duplicate. */
	void AddTrack(UMovieSceneTrack& NewTrack) { Tracks.AddUnique(&NewTrack); }
	/* Remove drops every occurrence and returns true when at least one was found. */
	bool RemoveTrack(UMovieSceneTrack& Track) { return Tracks.Remove(&Track) > 0; }
	const TArray<UMovieSceneTrack*>& GetTracks() const { return Tracks; }

private:
	UPROPERTY()
	FGuid ObjectGuid;

	UPROPERTY()
	FString BindingName;

	UPROPERTY(Instanced)
	TArray<UMovieSceneTrack*> Tracks;
};
