#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct FGuid;

/** The buttons of a message box. */
namespace EAppMsgType
{
	enum Type
	{
		Ok,
		YesNo,
		OkCancel,
		YesNoCancel,
		CancelRetryContinue,
		YesNoYesAllNoAll,
		YesNoYesAllNoAllCancel,
		YesNoYesAll,
	};
}

/** The answer to a message box. */
namespace EAppReturnType
{
	enum Type
	{
		No,
		Yes,
		YesAll,
		NoAll,
		Cancel,
		Ok,
		Retry,
		Continue,
	};
}

/** Odds and ends of the platform: environment, exit, processor counts, debug output, the clipboard, unique ids. */
struct CORE_API FLinuxPlatformMisc
{
	/** The variable's value, or an empty string when it is not set. */
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	/** Sets the variable for this process; an empty or null value removes it. */
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

	/** Asks the frame loop to end (RequestEngineExit); with Force, flushes the log and ends the process at once. */
	static void RequestExit(bool Force);
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode);
	/** The status of the last RequestExitWithStatus (0 when none asked): what the process returns when its loop ends. */
	STANDIN_TEST_HOOK static int32 GetRequestedExitStatus();

	static const TCHAR* GetUBTPlatform() { return TEXT("Linux"); }
	static const TCHAR* GetPlatformFeaturesModuleName() { return nullptr; }
	static const TCHAR* GetDefaultPathSeparator() { return TEXT("/"); }

	/** Physical cores. */
	static int32 NumberOfCores();
	/** Logical processors, hyperthreads included. */
	static int32 NumberOfCoresIncludingHyperthreads();
	static int32 NumberOfWorkerThreadsToSpawn();

	/** Writes straight to standard error, bypassing the log. */
	static void LowLevelOutputDebugString(const TCHAR* Message);
	template <typename... Types>
	static void LowLevelOutputDebugStringf(const TCHAR* Format, Types... Args)
	{
		LowLevelOutputDebugString(*FString::Printf(Format, Args...));
	}
	/** Writes to standard output. */
	static void LocalPrint(const TCHAR* Message);
	static bool IsDebuggerPresent();

	/**
	 * Nobody can answer here: the box is logged under LogLinux at Warning and the most cautious answer is returned
	 * (Ok for Ok, otherwise No or Cancel).
	 */
	static EAppReturnType::Type MessageBoxExt(EAppMsgType::Type MsgType, const TCHAR* Text, const TCHAR* Caption);

	/** A new random (version 4) GUID from the system's random source. */
	static void CreateGuid(FGuid& Result);
	/** The first network interface's hardware address as 12 hexadecimal digits, or empty. */
	static FString GetMacAddressString();
	/** The machine's id (/etc/machine-id), or empty. */
	static FString GetOperatingSystemId();
	static FString GetOSVersion();
	static void GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel);
	static FString GetCPUVendor();
	static FString GetCPUBrand();

	/** The calling thread's last system error (errno). */
	static uint32 GetLastError();
	/** Text of a system error; Error 0 means the last one. */
	static const TCHAR* GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error);

	/** A clipboard of this process: there is no desktop, but copy and paste still work within the process. */
	static void ClipboardCopy(const TCHAR* Str);
	static void ClipboardPaste(FString& Dest);

	static void MemoryBarrier() { __sync_synchronize(); }
};

typedef FLinuxPlatformMisc FPlatformMisc;
