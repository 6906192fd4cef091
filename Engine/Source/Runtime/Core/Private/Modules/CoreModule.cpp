#include "Modules/ModuleManager.h"

// Core is a module like the others, so LoadModule("Core") finds it started.
IMPLEMENT_MODULE(FDefaultModuleImpl, Core);
