#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimationAsset.generated.h"

/** An animation asset (a sequence, a montage, a blend space). The stand-in plays no animation; sequences refer to them. */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UAnimationAsset : public UObject
{
	GENERATED_BODY()
};
