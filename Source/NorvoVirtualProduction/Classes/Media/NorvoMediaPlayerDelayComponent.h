#pragma once

#include "CoreMinimal.h"
#include "NorvoAudioDemodComponent.h"
#include "NorvoMediaPlayerDelayComponent.generated.h"

/** The media-player delay component of the plugin's content, placed by Blueprints; it behaves as its base. */
UCLASS(Config = Engine, ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class NORVOVIRTUALPRODUCTION_API UNorvoMediaPlayerDelayComponent : public UNorvoAudioDemodComponent
{
	GENERATED_BODY()
};
