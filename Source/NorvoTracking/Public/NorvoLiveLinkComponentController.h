#pragma once

#include "CoreMinimal.h"
#include "LiveLinkComponentController.h"
#include "LiveLinkNorvoTypes.h"
#include "NorvoLiveLinkComponentController.generated.h"

/** The LiveLink controller of a tracked camera: besides driving its actor it hands out the Kynmar's whole frame. */
UCLASS(ClassGroup = (Norvo), meta = (DisplayName = "Norvo LiveLink Controller", BlueprintSpawnableComponent))
class NORVOTRACKING_API UNorvoLiveLinkComponentController : public ULiveLinkComponentController
{
	GENERATED_BODY()

public:
	/**
	 * The latest frame of the subject of SubjectRepresentation read in the Norvo role (whatever role the
	 * representation names), evaluated now; a default frame (status NoData) when there is no client, no subject of
	 * that role, or no frame yet.
	 */
	UFUNCTION(BlueprintPure, Category = "Norvo")
	FLiveLinkNorvoFrameData GetTrackingData() const;
};
