#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "BaseMediaSource.generated.h"

/** A media source that may name the player plug-in it wants. */
UCLASS(Abstract, BlueprintType)
class MEDIAASSETS_API UBaseMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	FName GetDesiredPlayerName() const override;

protected:
	/** The player plug-in to use; None finds one by the URL. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Platforms")
	FName PlayerName;
};
