#include "CoreMinimal.h"
#include "EngineGlobals.h"
#include "EngineLogs.h"
#include "Modules/ModuleManager.h"
#include "StandInPackages.h"

DEFINE_LOG_CATEGORY(LogEngine);

UEngine* GEngine = nullptr;
bool GIsPlayInEditorWorld = false;

/** The engine module: while it runs, packages load from their files (maps, Blueprints, assets). */
class FEngineModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FStandInPackages::RegisterPackageLoader();
	}

	void ShutdownModule() override
	{
		FStandInPackages::UnregisterPackageLoader();
	}
};

IMPLEMENT_MODULE(FEngineModule, Engine);
