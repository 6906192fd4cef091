/*
 * Defines the LogJson category and registers Json as a default module.
 */
#include "JsonGlobals.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogJson);

IMPLEMENT_MODULE(FDefaultModuleImpl, Json);
