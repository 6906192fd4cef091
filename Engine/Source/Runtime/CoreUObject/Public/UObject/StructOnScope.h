#pragma once

// FStructOnScope lives with the properties it initialises.
#include "UObject/UnrealType.h"
