#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogPluginManager, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogProjectManager, Log, All);
