#include "Tracks/MovieScene3DTransformTrack.h"
#include "Sections/MovieScene3DTransformSection.h"

UMovieScene3DTransformTrack::UMovieScene3DTransformTrack()
{
	PropertyBinding = FMovieScenePropertyBinding(TEXT("Transform"), TEXT("Transform"));
}

bool UMovieScene3DTransformTrack::SupportsType(TSubclassOf<UMovieSceneSection> SectionClass) const
{
	return *SectionClass && SectionClass->IsChildOf(UMovieScene3DTransformSection::StaticClass());
}

UMovieSceneSection* UMovieScene3DTransformTrack::CreateNewSection()
{
	return NewObject<UMovieScene3DTransformSection>(this, NAME_None, RF_Transactional);
}
