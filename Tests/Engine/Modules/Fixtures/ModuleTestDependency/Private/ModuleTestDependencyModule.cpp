/*
 * Defines a module that only writes a log line when it starts and when it shuts down, so tests can
 * read from the log when, and in what order, the module manager ran it.
 */
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleTestDependency, Log, All);

class FModuleTestDependencyModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		UE_LOG(LogModuleTestDependency, Log, TEXT("ModuleTestDependency StartupModule"));
	}

	virtual void ShutdownModule() override
	{
		UE_LOG(LogModuleTestDependency, Log, TEXT("ModuleTestDependency ShutdownModule"));
	}
};

IMPLEMENT_MODULE(FModuleTestDependencyModule, ModuleTestDependency)
