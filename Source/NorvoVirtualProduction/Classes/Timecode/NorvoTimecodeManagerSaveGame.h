#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Timecode/NorvoTimecodeTypes.h"
#include "NorvoTimecodeManagerSaveGame.generated.h"

/** The synchronization choices of each source, by source key (subject name or media source name). */
UCLASS()
class NORVOVIRTUALPRODUCTION_API UNorvoTimecodeManagerSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TMap<FString, FNorvoSourceState> SourceStates;
};
