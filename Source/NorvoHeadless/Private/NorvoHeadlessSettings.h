#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoHeadlessSettings.generated.h"

/** The headless module's section of the game configuration; remote operation is set up in the runtime's settings. */
UCLASS(config = Game, defaultconfig)
class NORVOHEADLESS_API UNorvoHeadlessSettings : public UObject
{
	GENERATED_BODY()
};
