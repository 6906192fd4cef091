#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "NorvoLensDistortionBlueprintBase.generated.h"

/**
 * Base of the lens-distortion Blueprint that a tracked camera carries: the Blueprint distorts the camera's image as
 * the tracked lens does.
 */
UCLASS(Abstract, Blueprintable, BlueprintType, ClassGroup = (Norvo), meta = (BlueprintSpawnableComponent))
class NORVOLENSDISTORTION_API UNorvoLensDistortionBlueprintBase : public USceneComponent
{
	GENERATED_BODY()

public:
	/** The image follows the live lens values; off for a camera replaying a take, whose lens is recorded. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	bool bUseLiveLensData = true;

	/** Apply the distortion in editor viewports as well as in play. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Norvo|Lens")
	bool bDistortInEditor = true;
};
