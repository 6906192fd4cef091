#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class ISocketSubsystem;

/** Keeps the socket subsystems by name; the platform's is registered at start-up and is the default. */
class SOCKETS_API FSocketSubsystemModule : public IModuleInterface
{
public:
	/** The named subsystem, or the default one for NAME_None; null when no subsystem has the name. */
	virtual ISocketSubsystem* GetSocketSubsystem(const FName InSubsystemName = NAME_None);
	virtual void RegisterSocketSubsystem(const FName FactoryName, ISocketSubsystem* Factory, bool bMakeDefault = false);
	virtual void UnregisterSocketSubsystem(const FName FactoryName);
	virtual FName GetDefaultSocketSubsystemName() const { return DefaultSocketSubsystem; }

	void StartupModule() override;
	void ShutdownModule() override;

private:
	TMap<FName, ISocketSubsystem*> SocketSubsystems;
	FName DefaultSocketSubsystem;
};
