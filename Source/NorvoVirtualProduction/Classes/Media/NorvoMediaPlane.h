#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaReceiver.h"
#include "NorvoMediaPlane.generated.h"

/**
 * A media receiver with a plane already loaded: a 160 x 90 plane facing along its parent's forward axis, which the
 * camera it hangs under places at the subject's distance and scales to fill the view.
 */
UCLASS(Config = Engine, BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTION_API ANorvoMediaPlane : public ANorvoMediaReceiver
{
	GENERATED_BODY()

public:
	ANorvoMediaPlane();

	/** Places the plane Distance ahead of its parent (the camera), scaled by Scale. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetRelativeDistanceAndScale(float Distance, float Scale);

	void PostActorCreated() override;
};
