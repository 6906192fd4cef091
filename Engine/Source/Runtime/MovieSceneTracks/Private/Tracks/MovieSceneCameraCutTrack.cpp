#include "Tracks/MovieSceneCameraCutTrack.h"
#include "MovieScene.h"
#include "MovieSceneTimeHelpers.h"
#include "Sections/MovieSceneCameraCutSection.h"

UMovieSceneCameraCutSection* UMovieSceneCameraCutTrack::AddNewCameraCut(const FMovieSceneObjectBindingID& CameraBindingID, FFrameNumber StartTime)
{
	Modify();
	FFrameNumber EndTime = StartTime + 1;
	if (const UMovieScene* MovieScene = GetTypedOuter<UMovieScene>())
	{
		const TRange<FFrameNumber> Playback = MovieScene->GetPlaybackRange();
		if (Playback.HasUpperBound() && UE::MovieScene::DiscreteExclusiveUpper(Playback) > StartTime)
		{
			EndTime = UE::MovieScene::DiscreteExclusiveUpper(Playback);
		}
	}
	// The cut that was showing at StartTime hands over to the new one.
	for (UMovieSceneSection* Existing : Sections)
	{
		if (Existing && Existing->GetRange().Contains(StartTime))
		{
			if (Existing->HasEndFrame() && Existing->GetExclusiveEndFrame() > EndTime)
			{
				EndTime = Existing->GetExclusiveEndFrame();
			}
			Existing->SetEndFrame(TRangeBound<FFrameNumber>::Exclusive(StartTime));
		}
	}
	UMovieSceneCameraCutSection* NewSection = NewObject<UMovieSceneCameraCutSection>(this, NAME_None, RF_Transactional);
	NewSection->SetRange(TRange<FFrameNumber>(StartTime, EndTime));
	NewSection->SetCameraBindingID(CameraBindingID);
	AddSection(*NewSection);
	return NewSection;
}

bool UMovieSceneCameraCutTrack::SupportsType(TSubclassOf<UMovieSceneSection> SectionClass) const
{
	return *SectionClass && SectionClass->IsChildOf(UMovieSceneCameraCutSection::StaticClass());
}

UMovieSceneSection* UMovieSceneCameraCutTrack::CreateNewSection()
{
	return NewObject<UMovieSceneCameraCutSection>(this, NAME_None, RF_Transactional);
}

void UMovieSceneCameraCutTrack::AddSection(UMovieSceneSection& Section)
{
	if (Section.IsA<UMovieSceneCameraCutSection>())
	{
		Sections.AddUnique(&Section);
		// Cuts stay in time order.
		Sections.Sort([](const UMovieSceneSection& A, const UMovieSceneSection& B)
		{
			const bool bAHasStart = A.HasStartFrame();
			const bool bBHasStart = B.HasStartFrame();
			if (!bAHasStart || !bBHasStart)
			{
				return !bAHasStart && bBHasStart;
			}
			return A.GetInclusiveStartFrame() < B.GetInclusiveStartFrame();
		});
	}
}

void UMovieSceneCameraCutTrack::RemoveSection(UMovieSceneSection& Section)
{
	Sections.Remove(&Section);
}

void UMovieSceneCameraCutTrack::RemoveSectionAt(int32 SectionIndex)
{
	if (Sections.IsValidIndex(SectionIndex))
	{
		Sections.RemoveAt(SectionIndex);
	}
}

FName UMovieSceneCameraCutTrack::GetTrackName() const
{
	static const FName CameraCutsName(TEXT("Camera Cuts"));
	return CameraCutsName;
}

#if WITH_EDITORONLY_DATA
FText UMovieSceneCameraCutTrack::GetDefaultDisplayName() const
{
	return NSLOCTEXT("MovieSceneCameraCutTrack", "TrackName", "Camera Cuts");
}
#endif
