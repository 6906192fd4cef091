#pragma once

#include "CoreMinimal.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneSection.h"
#include "MovieSceneCameraCutSection.generated.h"

/** While this section plays, the view is the camera its binding names. */
UCLASS()
class MOVIESCENETRACKS_API UMovieSceneCameraCutSection : public UMovieSceneSection
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Sequencer|Section")
	const FMovieSceneObjectBindingID& GetCameraBindingID() const { return CameraBindingID; }

	UFUNCTION(BlueprintCallable, Category = "Sequencer|Section")
	void SetCameraBindingID(const FMovieSceneObjectBindingID& InCameraBindingID) { CameraBindingID = InCameraBindingID; }

	/** Names the camera by a binding of this section's own sequence. */
	void SetCameraGuid(const FGuid& InGuid) { SetCameraBindingID(FMovieSceneObjectBindingID(UE::MovieScene::FRelativeObjectBindingID(InGuid))); }

private:
	UPROPERTY()
	FMovieSceneObjectBindingID CameraBindingID;
};
