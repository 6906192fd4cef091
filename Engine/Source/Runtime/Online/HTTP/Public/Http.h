#pragma once

// The module's umbrella header, as engine code includes it.
#include "CoreMinimal.h"
#include "HttpModule.h"
#include "HttpManager.h"
#include "Interfaces/IHttpBase.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
