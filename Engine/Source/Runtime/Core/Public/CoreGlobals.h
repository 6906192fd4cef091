#pragma once

#include "CoreTypes.h"

class FOutputDeviceRedirector;
class FConfigCacheIni;

/** The engine log; every UE_LOG line goes through it. */
extern CORE_API FOutputDeviceRedirector* GLog;
/** The configuration cache, created by the host at start. */
extern CORE_API FConfigCacheIni* GConfig;

extern CORE_API bool GIsEditor;
/** The project's name as the engine knows it internally (FApp::GetProjectName reads it). */
extern CORE_API TCHAR GInternalProjectName[64];
extern CORE_API bool GIsRunning;
extern CORE_API bool GIsGameThreadIdInitialized;
extern CORE_API uint32 GGameThreadId;
extern CORE_API uint64 GFrameCounter;
/** FPlatformTime::Seconds() when the process started. */
extern CORE_API double GStartTime;
extern CORE_API bool GIsCriticalError;
/** Set while the process is asked to leave its frame loop. */
extern CORE_API bool GIsRequestingExit;

/** True when the process runs as a game rather than as the editor. */
CORE_API bool IsRunningGame();
CORE_API bool IsRunningCommandlet();
CORE_API bool IsRunningDedicatedServer();
CORE_API bool IsEngineExitRequested();
CORE_API void RequestEngineExit(const TCHAR* ReasonString);
CORE_API bool IsInGameThread();

/** Game-mode flag of the process, set by the host from -game; read by IsRunningGame and FApp::IsGame. */
STANDIN_TEST_HOOK CORE_API void SetRunningGame(bool bInRunningGame);

