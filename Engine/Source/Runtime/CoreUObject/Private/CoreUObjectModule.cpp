#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

// The object system starts on first use; the module itself has nothing to start or stop.
IMPLEMENT_MODULE(FDefaultModuleImpl, CoreUObject);
