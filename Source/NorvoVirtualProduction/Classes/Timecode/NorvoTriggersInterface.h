#pragma once

#include "CoreMinimal.h"
#include "Misc/Timecode.h"
#include "UObject/Interface.h"
#include "NorvoTriggersInterface.generated.h"

/** A cue that fires when the engine's timecode, less the trigger subsystem's offset, reaches Timecode. */
USTRUCT(BlueprintType)
struct NORVOVIRTUALPRODUCTION_API FTimecodeTrigger
{
	GENERATED_BODY()

	/** The cue's name, chosen by the caller. */
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString Key;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FTimecode Timecode;

	/** The trigger fires only while this is set. */
	UPROPERTY()
	bool Active = true;
};

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoTriggersInterface : public UInterface
{
	GENERATED_BODY()
};

/** The listener of timecode triggers. */
class NORVOVIRTUALPRODUCTION_API INorvoTriggersInterface
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, Category = "Norvo")
	void TimecodeTriggered(const FTimecodeTrigger& Trigger);
};
