#pragma once

#include "CoreMinimal.h"
#include "MovieSceneSignedObject.h"
#include "Templates/SubclassOf.h"
#include "MovieSceneTrack.generated.h"

class UMovieSceneSection;

/**
 * A line of a movie scene: the sections that animate one thing (a property of a bound object, the camera cuts). A
 * track belongs to an object binding or, as a master track, to the movie scene itself.
 */
UCLASS(Abstract, DefaultToInstanced, BlueprintType)
class MOVIESCENE_API UMovieSceneTrack : public UMovieSceneSignedObject
{
	GENERATED_BODY()

public:
	virtual bool SupportsType(TSubclassOf<UMovieSceneSection> SectionClass) const { return false; }
	/** A new section of the track's kind, inside the track but not yet added to it. */
	virtual UMovieSceneSection* CreateNewSection() { return nullptr; }
	virtual const TArray<UMovieSceneSection*>& GetAllSections() const;
	virtual bool HasSection(const UMovieSceneSection& Section) const { return GetAllSections().Contains(&Section); }
	virtual void AddSection(UMovieSceneSection& Section) {}
	virtual void RemoveSection(UMovieSceneSection& Section) {}
	virtual void RemoveSectionAt(int32 SectionIndex);
	virtual void RemoveAllAnimationData() {}
	virtual bool IsEmpty() const { return GetAllSections().Num() == 0; }
	virtual FName GetTrackName() const { return NAME_None; }
	virtual bool SupportsMultipleRows() const { return false; }
	/** The highest row any section sits on. */
	int32 GetMaxRowIndex() const;

#if WITH_EDITORONLY_DATA
	virtual FText GetDisplayName() const;
#endif
};
