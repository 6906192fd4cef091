#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

/**
 * A set of values kept between runs: a subclass declares them as properties, UGameplayStatics::SaveGameToSlot writes
 * them to the slot's file under the project's Saved/SaveGames folder and LoadGameFromSlot reads them back into a new
 * object of the same class.
 */
UCLASS(Abstract, Blueprintable, BlueprintType)
class ENGINE_API USaveGame : public UObject
{
	GENERATED_BODY()
};
