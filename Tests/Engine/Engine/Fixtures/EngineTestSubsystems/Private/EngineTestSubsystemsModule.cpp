#include "EngineTestSubsystems.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogEngineTestSubsystems, Log, All);

void UEngineTestDependencySubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestDependencySubsystem Initialize"));
}

void UEngineTestDependencySubsystem::Deinitialize()
{
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestDependencySubsystem Deinitialize"));
}

void UEngineTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Collection.InitializeDependency<UEngineTestDependencySubsystem>();
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestSubsystem Initialize"));
}

void UEngineTestSubsystem::Deinitialize()
{
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestSubsystem Deinitialize"));
}

void UEngineTestDeclinedSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestDeclinedSubsystem Initialize"));
}

void UEngineTestAbstractSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestAbstractSubsystem Initialize"));
}

class FEngineTestSubsystemsModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestSubsystems StartupModule"));
	}

	virtual void ShutdownModule() override
	{
		UE_LOG(LogEngineTestSubsystems, Log, TEXT("EngineTestSubsystems ShutdownModule"));
	}
};

IMPLEMENT_MODULE(FEngineTestSubsystemsModule, EngineTestSubsystems)
