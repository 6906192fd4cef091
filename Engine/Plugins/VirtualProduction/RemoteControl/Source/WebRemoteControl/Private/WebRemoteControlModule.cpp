/*
 * A module that owns the one Remote Control HTTP server and registers console commands to start
 * and stop it. At startup it decides whether to serve from the command line, a console variable
 * and the project settings. StartHttpServer and StopHttpServer broadcast their delegates only when
 * the running state changes. Timeouts given to SetHttpServerTimeouts are kept in Limits and reach
 * a server only when it is next started.
 */
#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "IWebRemoteControlModule.h"
#include "IPAddress.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "RemoteControlHttpServer.h"
#include "RemoteControlSettings.h"
#include "SocketSubsystem.h"
#include "WebRemoteControlLog.h"

DEFINE_LOG_CATEGORY(LogRemoteControl);

namespace
{
	// Read once, in StartupModule: any value above 0 starts the server in a game as well as in the
	// editor.
	TAutoConsoleVariable<int32> CVarWebControlStartOnBoot(TEXT("WebControl.EnableServerOnStartup"), 0,
		TEXT("Start the Remote Control web server with the engine, as a game too (0: only with the editor when the project's settings say so)."));

	/** 127.0.0.1, or the address given with -multihome: engines side by side on one machine each listen on their own. */
	FString GetBindAddress()
	{
		// Without a socket subsystem the server listens on loopback.
		ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		if (Subsystem == nullptr)
		{
			return TEXT("127.0.0.1");
		}
		TSharedRef<FInternetAddr> Multihome = Subsystem->CreateInternetAddr();
		// ToString(false) gives the address without a port.
		return Subsystem->GetMultihomeAddress(Multihome) ? Multihome->ToString(false) : FString(TEXT("127.0.0.1"));
	}
}

class FWebRemoteControlModule : public IWebRemoteControlModule
{
public:
	void StartupModule() override
	{
		// Both lambdas capture this, which is why ShutdownModule unregisters the two commands.
		StartCommand = IConsoleManager::Get().RegisterConsoleCommand(TEXT("WebControl.StartServer"), TEXT("Start the Remote Control web server."),
			FConsoleCommandDelegate::CreateLambda([this]() { StartHttpServer(); }));
		StopCommand = IConsoleManager::Get().RegisterConsoleCommand(TEXT("WebControl.StopServer"), TEXT("Stop the Remote Control web server."),
			FConsoleCommandDelegate::CreateLambda([this]() { StopHttpServer(); }));

		// The editor serves when the project says so; a game only when asked on its command line. -RCWebControlDisable wins.
		const TCHAR* CommandLine = FCommandLine::Get();
		const bool bDisabled = FParse::Param(CommandLine, TEXT("RCWebControlDisable"));
		const bool bEnabled = FParse::Param(CommandLine, TEXT("RCWebControlEnable")) || CVarWebControlStartOnBoot.GetValueOnGameThread() > 0;
		const URemoteControlSettings* Settings = GetDefault<URemoteControlSettings>();
		// -RCWebControlDisable stops every other switch. Otherwise -RCWebControlEnable or the
		// console variable starts the server anywhere, and bAutoStartWebServer starts it only in
		// the editor.
		if (!bDisabled && (bEnabled || (GIsEditor && Settings->bAutoStartWebServer)))
		{
			StartHttpServer();
		}
	}

	void ShutdownModule() override
	{
		// The server is stopped, and its Stopped delegate fires, before the commands go.
		StopHttpServer();
		if (StartCommand)
		{
			IConsoleManager::Get().UnregisterConsoleObject(StartCommand, false);
			StartCommand = nullptr;
		}
		if (StopCommand)
		{
			IConsoleManager::Get().UnregisterConsoleObject(StopCommand, false);
			StopCommand = nullptr;
		}
	}

	bool IsHttpServerRunning() override { return Server.IsRunning(); }
	FOnWebServerStarted& OnHttpServerStarted() override { return ServerStarted; }
	FSimpleMulticastDelegate& OnHttpServerStopped() override { return ServerStopped; }
	uint32 GetHttpServerPort() const override { return Server.GetPort(); }

	void SetHttpServerTimeouts(double HeadSeconds, double BodySeconds) override
	{
		Limits.HeadSeconds = HeadSeconds;
		Limits.BodySeconds = BodySeconds;
	}

	bool StartHttpServer() override
	{
		// A second start succeeds without broadcasting again.
		if (Server.IsRunning())
		{
			return true;
		}
		const URemoteControlSettings* Settings = GetDefault<URemoteControlSettings>();
		// The bind address is looked up anew at each start, and the current Limits are handed over
		// here.
		if (!Server.Start(GetBindAddress(), Settings->RemoteControlHttpServerPort, Settings->AllowedOrigin, Limits))
		{
			return false;
		}
		// Broadcasts the port the server actually got, which differs from a configured 0.
		ServerStarted.Broadcast(Server.GetPort());
		return true;
	}

	void StopHttpServer() override
	{
		// Stopping a server that is not running does nothing and broadcasts nothing.
		if (Server.IsRunning())
		{
			Server.Stop();
			ServerStopped.Broadcast();
		}
	}

private:
	FRemoteControlHttpServer Server;
	FRemoteControlConnectionLimits Limits;
	FOnWebServerStarted ServerStarted;
	FSimpleMulticastDelegate ServerStopped;
	IConsoleObject* StartCommand = nullptr;
	IConsoleObject* StopCommand = nullptr;
};

IMPLEMENT_MODULE(FWebRemoteControlModule, WebRemoteControl);
