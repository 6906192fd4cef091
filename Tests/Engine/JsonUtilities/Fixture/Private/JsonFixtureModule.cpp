#include "CoreMinimal.h"
#include "JsonFixtureTypes.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, JsonUtilitiesTestFixture);
