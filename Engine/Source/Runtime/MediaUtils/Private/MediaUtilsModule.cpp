/*
 * Defines the MediaUtils log category and registers the module, which has no startup code.
 */
#include "MediaUtilsLog.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogMediaUtils);

IMPLEMENT_MODULE(FDefaultModuleImpl, MediaUtils);
