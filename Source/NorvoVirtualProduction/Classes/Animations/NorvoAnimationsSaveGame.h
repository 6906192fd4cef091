#pragma once

#include "CoreMinimal.h"
#include "Animations/NorvoAnimation.h"
#include "GameFramework/SaveGame.h"
#include "NorvoAnimationsSaveGame.generated.h"

/** The key-triggered animations kept between editor runs. */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoAnimationsSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TMap<FString, FNorvoAnimationSaveable> Animations;
};
