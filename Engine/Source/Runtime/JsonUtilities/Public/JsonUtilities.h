#pragma once

// The module's umbrella header, as engine code includes it.
#include "CoreMinimal.h"
#include "JsonObjectConverter.h"
