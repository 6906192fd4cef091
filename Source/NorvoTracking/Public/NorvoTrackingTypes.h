#pragma once

#include "CoreMinimal.h"
#include "NorvoTrackingTypes.generated.h"

/**
 * What a Kynmar reports about its tracking. The values travel as one byte in every LiveLink frame and as the
 * status number of the device; NoData (16) is the state of a subject that has never had tracking data.
 */
UENUM(BlueprintType)
enum class ENorvoTrackingStatus : uint8
{
	NotInitialised = 0,
	Initialising = 1,
	OpticalGood = 2,
	OpticalPoor = 3,
	Inertial = 4,
	Recovering = 5,
	Lost = 6,
	NoCamera = 7,
	NoImu = 8,
	CalibrationError = 9,
	LensError = 10,
	NetworkError = 11,
	Simulated = 12,
	OpticalGoodLocked = 13,
	HardwareError = 14,
	Overheated = 15,
	NoData = 16,
};
