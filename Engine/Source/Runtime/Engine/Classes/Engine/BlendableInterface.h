#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "BlendableInterface.generated.h"

/** Where in the post-process chain a blendable material runs. */
UENUM()
enum EBlendableLocation
{
	BL_AfterTonemapping,
	BL_BeforeTonemapping,
	BL_BeforeTranslucency,
	BL_ReplacingTonemapper,
	BL_SSRInput,
	BL_MAX,
};

UINTERFACE(MinimalAPI, meta = (CannotImplementInterfaceInBlueprint))
class ENGINE_API UBlendableInterface : public UInterface
{
	GENERATED_BODY()
};

/**
 * Something a post-process volume or a camera blends into its view (materials, for one). The engine hands the view
 * to it each frame; the stand-in renders nothing, so only the membership in the blendables list is kept.
 */
class ENGINE_API IBlendableInterface
{
	GENERATED_BODY()
};
