#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "NorvoMediaSaveGame.generated.h"

/** Carries, from one editor run to the next, that the media assets must be made again from the current settings. */
UCLASS()
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoMediaSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	static const TCHAR* SlotName;

	UPROPERTY()
	bool bRequireAssetRecreation = false;
};
