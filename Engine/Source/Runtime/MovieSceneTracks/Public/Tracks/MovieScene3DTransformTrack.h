#pragma once

#include "CoreMinimal.h"
#include "Tracks/MovieScenePropertyTrack.h"
#include "MovieScene3DTransformTrack.generated.h"

/** The transform of a bound actor (its root component), keyed in transform sections. */
UCLASS()
class MOVIESCENETRACKS_API UMovieScene3DTransformTrack : public UMovieScenePropertyTrack
{
	GENERATED_BODY()

public:
	UMovieScene3DTransformTrack();

	bool SupportsType(TSubclassOf<UMovieSceneSection> SectionClass) const override;
	UMovieSceneSection* CreateNewSection() override;
};
