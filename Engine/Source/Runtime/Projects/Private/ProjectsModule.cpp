#include "Modules/ModuleManager.h"
#include "ProjectsLog.h"

DEFINE_LOG_CATEGORY(LogPluginManager);
DEFINE_LOG_CATEGORY(LogProjectManager);

IMPLEMENT_MODULE(FDefaultModuleImpl, Projects);
