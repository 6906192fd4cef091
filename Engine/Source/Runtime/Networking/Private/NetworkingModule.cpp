#include "CoreMinimal.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Modules/ModuleManager.h"

/** Takes the platform's socket subsystem once, so endpoints can make addresses on any thread. */
class FNetworkingModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FModuleManager::Get().LoadModule(TEXT("Sockets"));
		FIPv4Endpoint::Initialize();
	}

	void ShutdownModule() override
	{
		FIPv4Endpoint::CachedSocketSubsystem = nullptr;
	}
};

IMPLEMENT_MODULE(FNetworkingModule, Networking);
