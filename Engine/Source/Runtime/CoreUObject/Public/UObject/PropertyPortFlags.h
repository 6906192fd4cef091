#pragma once

// The port flags (PPF_*) live with the other reflection flags.
#include "UObject/ObjectMacros.h"
