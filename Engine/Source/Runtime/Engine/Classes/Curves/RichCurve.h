#pragma once

#include "CoreMinimal.h"
#include "Curves/RealCurve.h"
#include "RichCurve.generated.h"

/** How a cubic key's tangents are set: computed from its neighbours, given, or given separately per side. */
UENUM(BlueprintType)
enum ERichCurveTangentMode
{
	RCTM_Auto,
	RCTM_User,
	RCTM_Break,
	RCTM_None,
};

/** Which of a cubic key's tangents carry a weight. */
UENUM(BlueprintType)
enum ERichCurveTangentWeightMode
{
	RCTWM_WeightedNone,
	RCTWM_WeightedArrive,
	RCTWM_WeightedLeave,
	RCTWM_WeightedBoth,
};
