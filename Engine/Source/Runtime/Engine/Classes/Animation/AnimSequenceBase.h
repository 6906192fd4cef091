#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimationAsset.h"
#include "AnimSequenceBase.generated.h"

/** An animation that plays over time (a recorded or authored sequence of poses). */
UCLASS(Abstract, BlueprintType)
class ENGINE_API UAnimSequenceBase : public UAnimationAsset
{
	GENERATED_BODY()

public:
	/** How long the animation plays, in seconds. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Animation")
	float SequenceLength = 0.f;

	UFUNCTION(BlueprintPure, Category = "Animation")
	float GetPlayLength() const { return SequenceLength; }
};
