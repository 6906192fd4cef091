#pragma once

#include "CoreMinimal.h"
#include "MovieSceneNameableTrack.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneCameraCutTrack.generated.h"

class UMovieSceneCameraCutSection;

/** The movie scene's camera cuts: sections in time order, each naming the camera the view cuts to. */
UCLASS()
class MOVIESCENETRACKS_API UMovieSceneCameraCutTrack : public UMovieSceneNameableTrack
{
	GENERATED_BODY()

public:
	/**
	 * A cut to the camera from StartTime to the end of the playback range; a cut that was running at StartTime now
	 * ends there.
	 */
	UMovieSceneCameraCutSection* AddNewCameraCut(const FMovieSceneObjectBindingID& CameraBindingID, FFrameNumber StartTime);

	bool SupportsType(TSubclassOf<UMovieSceneSection> SectionClass) const override;
	UMovieSceneSection* CreateNewSection() override;
	const TArray<UMovieSceneSection*>& GetAllSections() const override { return Sections; }
	void AddSection(UMovieSceneSection& Section) override;
	void RemoveSection(UMovieSceneSection& Section) override;
	void RemoveSectionAt(int32 SectionIndex) override;
	void RemoveAllAnimationData() override { Sections.Empty(); }
	FName GetTrackName() const override;

#if WITH_EDITORONLY_DATA
	FText GetDefaultDisplayName() const override;
#endif

	/** Whether cuts blend into each other rather than cutting. */
	UPROPERTY()
	bool bCanBlend = false;

private:
	UPROPERTY(Instanced)
	TArray<UMovieSceneSection*> Sections;
};
