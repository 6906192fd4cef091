#pragma once

#include "CoreMinimal.h"
#include "MoviePipelineQueue.h"
#include "NorvoMoviePipelineExecutorJob.generated.h"

/** A render job of a recorded take: the engine's job, with the camera it renders. */
UCLASS(BlueprintType)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoMoviePipelineExecutorJob : public UMoviePipelineExecutorJob
{
	GENERATED_BODY()

public:
	/** The recorded camera the job renders (its display name). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	FString CameraName;

	/** The render manager's id of the job. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	int32 JobID = -1;

	/** A source-control change number. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo")
	int32 ChangeList = 0;
};
