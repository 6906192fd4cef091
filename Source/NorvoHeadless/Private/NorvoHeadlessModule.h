#pragma once

#include "CoreMinimal.h"
#include "INorvoHeadless.h"

NORVOHEADLESS_API DECLARE_LOG_CATEGORY_EXTERN(LogNorvoHeadless, Log, All);

/** The headless module: remote control of the engine happens in its subsystem, so start-up has nothing to do. */
class FNorvoHeadless : public INorvoHeadless
{
public:
	virtual void StartupModule() override {}
	virtual void ShutdownModule() override {}
};
