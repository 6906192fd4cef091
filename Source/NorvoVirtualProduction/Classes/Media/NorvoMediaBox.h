#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaReceiver.h"
#include "NorvoMediaBox.generated.h"

/** A media receiver with a large cube already loaded. */
UCLASS(Config = Engine, BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoMediaBox : public ANorvoMediaReceiver
{
	GENERATED_BODY()

public:
	ANorvoMediaBox();
};
