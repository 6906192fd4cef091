#pragma once

#include "CoreMinimal.h"
#include "NorvoStageData.generated.h"

/** One named pose of the stage origin. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FNorvoStageData
{
	GENERATED_BODY()

	/** Local time at which the pose was added. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FDateTime DateTime;

	/** Unique in the list, ignoring letter case. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString Name;

	/** World location of the stage for this pose. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FVector Location = FVector(0.f, 0.f, 0.f);

	/** World rotation of the stage for this pose. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FRotator Rotation = FRotator(0.f, 0.f, 0.f);
};
