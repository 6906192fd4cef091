/*
 * Declares the structures of the transform role: static data with nothing beyond the base, and
 * frames that add one transform to the base frame.
 */
#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "LiveLinkTransformTypes.generated.h"

/* Adds no fields to the base static data. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkTransformStaticData : public FLiveLinkBaseStaticData
{
	GENERATED_BODY()
};

/** A frame of a tracked transform. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkTransformFrameData : public FLiveLinkBaseFrameData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "LiveLink")
	FTransform Transform;
};
