#pragma once

#include "CoreMinimal.h"
#include "RealCurve.generated.h"

/** How a curve's value moves from one key to the next. */
UENUM(BlueprintType)
enum ERichCurveInterpMode
{
	/** Straight line to the next key. */
	RCIM_Linear,
	/** The key's value until the next key. */
	RCIM_Constant,
	/** A curve through the keys, shaped by their tangents. */
	RCIM_Cubic,
	RCIM_None,
};
