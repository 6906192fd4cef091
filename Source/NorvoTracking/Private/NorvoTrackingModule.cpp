#include "Modules/ModuleManager.h"
#include "NorvoTrackingLog.h"

DEFINE_LOG_CATEGORY(LogNorvoTracking);

IMPLEMENT_MODULE(FDefaultModuleImpl, NorvoTracking)
