/*
 * Declares the LogEditor and LogPlayLevel log categories, both at Log verbosity.
 */
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogEditor, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogPlayLevel, Log, All);
