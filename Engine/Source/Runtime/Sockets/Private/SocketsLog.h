#pragma once

#include "CoreMinimal.h"

SOCKETS_API DECLARE_LOG_CATEGORY_EXTERN(LogSockets, Log, All);
