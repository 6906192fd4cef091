#pragma once

#include "CoreMinimal.h"
#include "NorvoTrackingTypes.h"
#include "Roles/LiveLinkTransformTypes.h"
#include "LiveLinkNorvoTypes.generated.h"

/** Static data of a Kynmar subject. */
USTRUCT(BlueprintType)
struct NORVOTRACKING_API FLiveLinkNorvoStaticData : public FLiveLinkTransformStaticData
{
	GENERATED_BODY()
};

/** One frame of a Kynmar: the camera transform, the tracking status and the lens values. */
USTRUCT(BlueprintType)
struct NORVOTRACKING_API FLiveLinkNorvoFrameData : public FLiveLinkTransformFrameData
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	ENorvoTrackingStatus TrackingStatus = ENorvoTrackingStatus::NoData;

	/** The Kynmar has a lens file and sends its values with each frame. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	bool bHasLensData = false;

	/** Focal length of the virtual camera in pixels of a 1920-wide image; 1920 when the lens does not distort. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	float FxVirtualCam = 1920.0f;

	/** Focal length of the distorted image in the same pixels; 1920 when the lens does not distort. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	float FxDistorted = 1920.0f;
};
