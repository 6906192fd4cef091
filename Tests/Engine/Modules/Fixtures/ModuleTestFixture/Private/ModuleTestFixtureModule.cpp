#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleTestFixture, Log, All);

/** Reports its calls in the log; starting it starts the module it depends on, as engine modules do. */
class FModuleTestFixtureModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		UE_LOG(LogModuleTestFixture, Log, TEXT("ModuleTestFixture StartupModule"));
		FModuleManager::Get().LoadModuleChecked(TEXT("ModuleTestDependency"));
	}

	virtual void PreUnloadCallback() override
	{
		UE_LOG(LogModuleTestFixture, Log, TEXT("ModuleTestFixture PreUnloadCallback"));
	}

	virtual void ShutdownModule() override
	{
		// Still there: it started during this module's start, so it shuts down after this one.
		UE_LOG(LogModuleTestFixture, Log, TEXT("ModuleTestFixture ShutdownModule (dependency loaded: %d)"), FModuleManager::Get().IsModuleLoaded(TEXT("ModuleTestDependency")) ? 1 : 0);
	}
};

IMPLEMENT_MODULE(FModuleTestFixtureModule, ModuleTestFixture)
