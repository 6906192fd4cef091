#include "SocketSubsystemModule.h"
#include "BSDSockets/SocketSubsystemBSD.h"
#include "Modules/ModuleManager.h"
#include "SocketsLog.h"

DEFINE_LOG_CATEGORY(LogSockets);

IMPLEMENT_MODULE(FSocketSubsystemModule, Sockets);

namespace
{
	FSocketSubsystemBSD* GPlatformSubsystem = nullptr;
}

ISocketSubsystem* FSocketSubsystemModule::GetSocketSubsystem(const FName InSubsystemName)
{
	const FName Name = InSubsystemName.IsNone() ? DefaultSocketSubsystem : InSubsystemName;
	ISocketSubsystem* const* Found = SocketSubsystems.Find(Name);
	return Found ? *Found : nullptr;
}

void FSocketSubsystemModule::RegisterSocketSubsystem(const FName FactoryName, ISocketSubsystem* Factory, bool bMakeDefault)
{
	if (Factory == nullptr)
	{
		return;
	}
	SocketSubsystems.Add(FactoryName, Factory);
	if (bMakeDefault || DefaultSocketSubsystem.IsNone())
	{
		DefaultSocketSubsystem = FactoryName;
	}
}

void FSocketSubsystemModule::UnregisterSocketSubsystem(const FName FactoryName)
{
	SocketSubsystems.Remove(FactoryName);
	if (DefaultSocketSubsystem == FactoryName)
	{
		DefaultSocketSubsystem = NAME_None;
	}
}

void FSocketSubsystemModule::StartupModule()
{
	GPlatformSubsystem = new FSocketSubsystemBSD();
	FString Error;
	if (!GPlatformSubsystem->Init(Error))
	{
		UE_LOG(LogSockets, Error, TEXT("The platform's socket subsystem could not start: %s"), *Error);
		delete GPlatformSubsystem;
		GPlatformSubsystem = nullptr;
		return;
	}
	RegisterSocketSubsystem(PLATFORM_SOCKETSUBSYSTEM, GPlatformSubsystem, true);
}

void FSocketSubsystemModule::ShutdownModule()
{
	if (GPlatformSubsystem)
	{
		UnregisterSocketSubsystem(PLATFORM_SOCKETSUBSYSTEM);
		GPlatformSubsystem->Shutdown();
		delete GPlatformSubsystem;
		GPlatformSubsystem = nullptr;
	}
}
