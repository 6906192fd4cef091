#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

/** Called with the port the server listens on. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnWebServerStarted, uint32 /*Port*/);

/**
 * The Remote Control web server: other programs call the engine's objects over HTTP (PUT /remote/object/call).
 * It starts with the engine when the project's settings or the command line ask for it, and stops at exit.
 */
class IWebRemoteControlModule : public IModuleInterface
{
public:
	static IWebRemoteControlModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IWebRemoteControlModule>(TEXT("WebRemoteControl"));
	}

	virtual bool IsHttpServerRunning() = 0;
	virtual FOnWebServerStarted& OnHttpServerStarted() = 0;
	virtual FSimpleMulticastDelegate& OnHttpServerStopped() = 0;

	/** Starts the server on the configured port (0: any free one) at 127.0.0.1 or the -multihome address; false when it cannot listen. */
	STANDIN_TEST_HOOK virtual bool StartHttpServer() = 0;
	STANDIN_TEST_HOOK virtual void StopHttpServer() = 0;
	/** The port the running server listens on; 0 when it does not run. */
	STANDIN_TEST_HOOK virtual uint32 GetHttpServerPort() const = 0;
	/** How long the next server started waits for a request's head and then its body (5 and 15 seconds unless set). */
	STANDIN_TEST_HOOK virtual void SetHttpServerTimeouts(double HeadSeconds, double BodySeconds) = 0;
};
