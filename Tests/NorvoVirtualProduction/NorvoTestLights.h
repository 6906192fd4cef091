#pragma once

#include "CoreMinimal.h"
#include "NorvoStatus.h"

/** A status light as the operator reads it: its colour, whatever its text says. */
enum class ENorvoTestLight
{
	Red,
	Yellow,
	Green,
};

inline ENorvoTestLight LightOf(const FNorvoStatus& Status)
{
	return Status.IndicatorColour == FLinearColor::Green ? ENorvoTestLight::Green : Status.IndicatorColour == FLinearColor::Yellow ? ENorvoTestLight::Yellow : ENorvoTestLight::Red;
}
