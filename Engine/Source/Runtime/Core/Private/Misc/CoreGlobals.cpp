#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Misc/OutputDeviceRedirector.h"
#include <atomic>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

FOutputDeviceRedirector* GLog = FOutputDeviceRedirector::Get();
FConfigCacheIni* GConfig = nullptr;
bool GIsEditor = false;
TCHAR GInternalProjectName[64] = {0};
bool GIsRunning = false;
bool GIsGameThreadIdInitialized = false;
uint32 GGameThreadId = 0;
uint64 GFrameCounter = 0;
double GStartTime = FPlatformTime::InitTiming();
bool GIsCriticalError = false;
bool GIsRequestingExit = false;

namespace
{
	bool GIsRunningGameFlag = false;

	uint32 CurrentThreadId()
	{
		return (uint32)syscall(SYS_gettid);
	}

	/** The thread that first loads Core is the game thread until the host or a test says otherwise. */
	struct FGameThreadIdInitializer
	{
		FGameThreadIdInitializer()
		{
			GGameThreadId = CurrentThreadId();
			GIsGameThreadIdInitialized = true;
		}
	} GGameThreadIdInitializer;
}

bool IsRunningGame()
{
	return GIsRunningGameFlag;
}

void SetRunningGame(bool bInRunningGame)
{
	GIsRunningGameFlag = bInRunningGame;
}

bool IsRunningCommandlet()
{
	return false;
}

bool IsRunningDedicatedServer()
{
	return false;
}

bool IsEngineExitRequested()
{
	return GIsRequestingExit;
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	GIsRequestingExit = true;
}

bool IsInGameThread()
{
	return !GIsGameThreadIdInitialized || CurrentThreadId() == GGameThreadId;
}
