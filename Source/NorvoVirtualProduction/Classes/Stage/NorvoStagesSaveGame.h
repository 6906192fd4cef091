#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Stage/NorvoStageData.h"
#include "NorvoStagesSaveGame.generated.h"

/** The stage poses kept between editor runs. */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoStagesSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<FNorvoStageData> Stages;
};
