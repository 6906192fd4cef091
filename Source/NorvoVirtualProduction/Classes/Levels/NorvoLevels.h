#pragma once

#include "CoreMinimal.h"
#include "NorvoLevels.generated.h"

/** The map being played and its streaming sub-levels. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FLevels
{
	GENERATED_BODY()

	/** The short name of the world's map. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString PersistentLevel;

	/** The short names of the world's streaming sub-levels, sorted ascending ignoring case. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	TArray<FString> SubLevels;
};
