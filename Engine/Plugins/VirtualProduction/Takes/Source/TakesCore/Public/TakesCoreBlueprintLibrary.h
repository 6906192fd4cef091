#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "TakesCoreBlueprintLibrary.generated.h"

/** Finding recorded takes through the asset registry, by their take-metadata tags. */
UCLASS()
class TAKESCORE_API UTakesCoreBlueprintLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** One past the highest take number of the takes of Slate (1 when there are none). */
	UFUNCTION(BlueprintCallable, Category = "Takes")
	static int32 ComputeNextTakeNumber(const FString& Slate);

	/** The takes of Slate with that take number. */
	static TArray<FAssetData> FindTakes(const FString& Slate, int32 TakeNumber);
};
