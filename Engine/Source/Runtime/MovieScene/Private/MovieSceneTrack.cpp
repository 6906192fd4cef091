/*
 * Base tracks have no sections of their own, and their removal by index and highest row are
 * derived from GetAllSections. Nameable tracks fall back to a default display name. Property
 * tracks keep their own section list and take their property's name as their display name when
 * they have none.
 */
#include "MovieSceneTrack.h"
#include "MovieSceneNameableTrack.h"
#include "MovieSceneSection.h"
#include "Tracks/MovieScenePropertyTrack.h"

const TArray<UMovieSceneSection*>& UMovieSceneTrack::GetAllSections() const
{
	// A shared empty array lets callers iterate or check an index without handling a null case.
	static const TArray<UMovieSceneSection*> NoSections;
	return NoSections;
}

void UMovieSceneTrack::RemoveSectionAt(int32 SectionIndex)
{
	const TArray<UMovieSceneSection*>& Sections = GetAllSections();
	if (Sections.IsValidIndex(SectionIndex) && Sections[SectionIndex])
	{
		RemoveSection(*Sections[SectionIndex]);
	}
}

int32 UMovieSceneTrack::GetMaxRowIndex() const
{
	// Starts at zero, so a track with no sections, or only null ones, reports row 0.
	int32 MaxRowIndex = 0;
	for (const UMovieSceneSection* Section : GetAllSections())
	{
		if (Section)
		{
			MaxRowIndex = FMath::Max(MaxRowIndex, Section->GetRowIndex());
		}
	}
	return MaxRowIndex;
}

#if WITH_EDITORONLY_DATA
FText UMovieSceneTrack::GetDisplayName() const
{
	return FText::FromName(GetTrackName());
}

FText UMovieSceneNameableTrack::GetDisplayName() const
{
	return DisplayName.IsEmpty() ? GetDefaultDisplayName() : DisplayName;
}

void UMovieSceneNameableTrack::SetDisplayName(const FText& NewDisplayName)
{
	Modify();
	DisplayName = NewDisplayName;
}
#endif

void UMovieScenePropertyTrack::SetPropertyNameAndPath(FName InPropertyName, const FString& InPropertyPath)
{
	PropertyBinding = FMovieScenePropertyBinding(InPropertyName, InPropertyPath);
#if WITH_EDITORONLY_DATA
	if (GetDisplayName().IsEmpty())
	{
		SetDisplayName(FText::FromName(InPropertyName));
	}
#endif
}

void UMovieScenePropertyTrack::AddSection(UMovieSceneSection& Section)
{
	Sections.AddUnique(&Section);
}

void UMovieScenePropertyTrack::RemoveSection(UMovieSceneSection& Section)
{
	Sections.Remove(&Section);
}

void UMovieScenePropertyTrack::RemoveSectionAt(int32 SectionIndex)
{
	if (Sections.IsValidIndex(SectionIndex))
	{
		Sections.RemoveAt(SectionIndex);
	}
}

UMovieSceneSection* UMovieScenePropertyTrack::FindOrAddSection(FFrameNumber Time, bool& bSectionAdded)
{
	bSectionAdded = false;
	// Returns the first section whose range contains Time. New sections span all time, so until
	// its range changes, one created here matches every later call.
	for (UMovieSceneSection* Section : Sections)
	{
		if (Section && Section->GetRange().Contains(Time))
		{
			return Section;
		}
	}
	UMovieSceneSection* NewSection = CreateNewSection();
	if (NewSection)
	{
		NewSection->SetRange(TRange<FFrameNumber>::All());
		AddSection(*NewSection);
		bSectionAdded = true;
	}
	return NewSection;
}
