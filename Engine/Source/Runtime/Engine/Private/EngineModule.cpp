#include "CoreMinimal.h"
#include "EngineGlobals.h"
#include "EngineLogs.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogEngine);

UEngine* GEngine = nullptr;

int32 StaticGameCheck()
{
	return IsRunningGame() ? 1 : 0;
}

IMPLEMENT_MODULE(FDefaultModuleImpl, Engine);
