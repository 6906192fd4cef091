#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "NorvoLevelInterface.generated.h"

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API UNorvoLevelInterface : public UInterface
{
	GENERATED_BODY()
};

/** The listener the level subsystem tells when a streaming-level switch is complete. */
class NORVOVIRTUALPRODUCTION_API INorvoLevelInterface
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnReceivedStreamingLevelChanged();
};
