#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MovieSceneCapture.generated.h"

/** The settings of one movie capture: where its frames go and at what rate. The stand-in renders no frames. */
UCLASS(config = EditorPerProjectUserSettings, BlueprintType)
class MOVIESCENECAPTURE_API UMovieSceneCapture : public UObject
{
	GENERATED_BODY()

public:
	/** The folder the frames are written to. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "General")
	FString OutputDirectory;

	/** The file name format of the frames. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "General")
	FString OutputFormat = TEXT("{world}");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "General")
	FFrameRate FrameRate = FFrameRate(24, 1);

	/** Whether the capture runs in a process of its own rather than in the editor. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "General")
	bool bUseSeparateProcess = false;
};
