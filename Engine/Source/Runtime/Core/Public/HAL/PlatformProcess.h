#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

class FEvent;

/**
 * The process and its environment on Linux: sleeping, synchronisation events, shared libraries, the user's and the
 * executable's folders, and child processes.
 */
struct CORE_API FLinuxPlatformProcess
{
	// Sleeping

	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);
	[[noreturn]] static void SleepInfinite();
	static void YieldThread();
	/** Sleeps in steps of SleepTime seconds (0: just yields) until Condition returns true. */
	static void ConditionalSleep(TFunctionRef<bool()> Condition, float SleepTime = 0.0f);
	static bool SupportsMultithreading() { return true; }

	// Synchronisation events

	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	/** Gives an event back; it must not be used afterwards. Null is ignored. */
	static void ReturnSynchEventToPool(FEvent* Event);
	/** An event the caller owns and deletes. Prefer GetSynchEventFromPool. */
	static FEvent* CreateSynchEvent(bool bIsManualReset = false);

	// Shared libraries

	/**
	 * Loads a shared library; null (and a warning under LogLinux with the loader's message) when it cannot be
	 * loaded. A file name without a folder, or with a relative one, is looked for first in the folders given to
	 * PushDllDirectory (the last pushed first), then where the system's loader looks. Libraries load with lazy
	 * binding into the global namespace, so a library that calls into one loaded later resolves at its first call.
	 * Other libraries the loaded one needs are first loaded from the pushed folders when they are there.
	 */
	static void* GetDllHandle(const TCHAR* Filename);
	static void FreeDllHandle(void* DllHandle);
	/** The address of an exported symbol; null when it is not exported (or DllHandle is null). */
	static void* GetDllExport(void* DllHandle, const TCHAR* ProcName);
	/** Adds a folder to the search list of GetDllHandle. */
	static void PushDllDirectory(const TCHAR* Directory);
	/** Removes the folder most recently pushed with the same name. */
	static void PopDllDirectory(const TCHAR* Directory);
	/** The pushed folders, most recently pushed last. */
	STANDIN_TEST_HOOK static TArray<FString> GetDllDirectories();
	/** "lib": the prefix of shared library file names. */
	static const TCHAR* GetModulePrefix();
	/** "so", without a dot. */
	static const TCHAR* GetModuleExtension();
	/** "Linux", the folder under Binaries/ that holds this platform's libraries. */
	static const TCHAR* GetBinariesSubdirectory();
	/** The folder that holds the engine's modules (the one Core was loaded from), with a trailing slash. */
	static const FString GetModulesDirectory();

	// The process, the user and their folders; each folder ends with a slash.

	/** The folder of the executable. */
	static const TCHAR* BaseDir();
	/** The executable's file name (the engine has no extension on Linux anyway). */
	static const TCHAR* ExecutableName(bool bRemoveExtension = true);
	static const TCHAR* ComputerName();
	/** The login name; with bOnlyAlphaNumeric, only its letters and digits. */
	static const TCHAR* UserName(bool bOnlyAlphaNumeric = true);
	/** The user's documents folder ($XDG_DOCUMENTS_DIR or ~/Documents/). */
	static const TCHAR* UserDir();
	/** The user's settings folder ($XDG_CONFIG_HOME or ~/.config/). */
	static const TCHAR* UserSettingsDir();
	/** The folder for temporary files ($TMPDIR or /tmp/). */
	static const TCHAR* UserTempDir();
	static const TCHAR* UserHomeDir();
	/** Settings shared by the engine's applications (~/.config/Epic/). */
	static const TCHAR* ApplicationSettingsDir();
	static FString GetCurrentWorkingDirectory();
	static uint32 GetCurrentProcessId();
	static uint32 GetCurrentCoreNumber();

	/** Nothing is opened here: the request is logged under LogLinux ("LaunchURL: <URL>"). */
	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	static bool CanLaunchURL(const TCHAR* URL);
	/** Logged like LaunchURL. */
	static void ExploreFolder(const TCHAR* FilePath);

	/**
	 * Runs a program and waits for it. Params are split at spaces, double quotes keep spaces together. False when
	 * the program could not be started.
	 */
	static bool ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr,
		const TCHAR* OptionalWorkingDirectory = nullptr);
	static bool IsApplicationRunning(uint32 ProcessId);
};

typedef FLinuxPlatformProcess FPlatformProcess;
