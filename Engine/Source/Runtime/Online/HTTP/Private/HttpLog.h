#pragma once

#include "CoreMinimal.h"

HTTP_API DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);
