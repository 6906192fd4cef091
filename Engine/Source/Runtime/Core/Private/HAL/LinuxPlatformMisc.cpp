/*
 * Linux versions of the engine's miscellaneous platform queries: environment variables, exit
 * requests, core counts, debug output, hardware and operating-system identifiers, error text and a
 * clipboard. Hardware and system details come from the kernel's pseudo-files under /proc and /sys
 * or from files under /etc, read through small helpers that turn a missing or unreadable file into
 * an empty string. Strings cross between TCHAR and UTF-8 through two helpers. The requested exit
 * status and the clipboard text are shared across threads through an atomic and a mutex.
 */
#include "HAL/PlatformMisc.h"
#include "CoreGlobals.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"
#include <atomic>
#include "Misc/Guid.h"
#include "Misc/OutputDeviceRedirector.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <set>
#include <string>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
	// A null pointer becomes an empty string, so callers can pass optional text straight through.
	std::string ToUtf8(const TCHAR* Text)
	{
		return Text ? std::string(TCHAR_TO_UTF8(Text)) : std::string();
	}

	FString FromUtf8(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	// A file that cannot be opened makes getline fail and yields an empty string; trailing
	// carriage returns, newlines and spaces are cut, so a value such as "3 " compares as "3".
	std::string ReadFirstLine(const char* Path)
	{
		std::ifstream File(Path);
		std::string Line;
		std::getline(File, Line);
		while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r' || Line.back() == ' '))
		{
			Line.pop_back();
		}
		return Line;
	}

	/** The value of the first "Key : value" line of /proc/cpuinfo with that key. */
	std::string CpuInfoValue(const std::string& Key)
	{
		std::ifstream File("/proc/cpuinfo");
		std::string Line;
		while (std::getline(File, Line))
		{
			const size_t Colon = Line.find(':');
			if (Colon == std::string::npos)
			{
				continue;
			}
			// The key is trimmed of the blanks before the colon, so a line of "model name", a tab,
			// then ": X" matches the key "model name".
			std::string Name = Line.substr(0, Colon);
			while (!Name.empty() && (Name.back() == ' ' || Name.back() == '\t'))
			{
				Name.pop_back();
			}
			if (Name == Key)
			{
				const size_t Start = Line.find_first_not_of(" \t", Colon + 1);
				return Start == std::string::npos ? std::string() : Line.substr(Start);
			}
		}
		return std::string();
	}

	// The clipboard lives only in this process's memory, behind a mutex so copy and paste from
	// different threads never see a half-written string.
	std::mutex GClipboardMutex;
	FString GClipboard;
}

FString FLinuxPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	if (VariableName == nullptr || *VariableName == 0)
	{
		return FString();
	}
	const char* Value = getenv(ToUtf8(VariableName).c_str());
	return Value ? FromUtf8(Value) : FString();
}

void FLinuxPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	if (VariableName == nullptr || *VariableName == 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("SetEnvironmentVar was given no variable name"));
		return;
	}
	const std::string Name = ToUtf8(VariableName);
	// A null or empty value removes the variable instead of setting it to an empty string.
	if (Value == nullptr || *Value == 0)
	{
		unsetenv(Name.c_str());
	}
	else if (setenv(Name.c_str(), ToUtf8(Value).c_str(), 1) != 0)
	{
		UE_LOG(LogLinux, Warning, TEXT("Could not set environment variable %s"), VariableName);
	}
}

void FLinuxPlatformMisc::RequestExit(bool Force)
{
	// Exit code 3 is used when a critical error has been flagged, 0 otherwise.
	RequestExitWithStatus(Force, GIsCriticalError ? 3 : 0);
}

namespace
{
	std::atomic<int32> GRequestedExitStatus {0};
}

int32 FLinuxPlatformMisc::GetRequestedExitStatus()
{
	return GRequestedExitStatus;
}

void FLinuxPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode)
{
	UE_LOG(LogLinux, Log, TEXT("FPlatformMisc::RequestExit(%s, %d)"), Force ? TEXT("true") : TEXT("false"), (int32)ReturnCode);
	// Stored before either path so GetRequestedExitStatus reports it; a forced exit flushes the
	// log first, since std::exit does not return and the engine's exit request below is never
	// reached.
	GRequestedExitStatus = ReturnCode;
	if (Force)
	{
		if (GLog)
		{
			GLog->Flush();
		}
		std::exit(ReturnCode);
	}
	RequestEngineExit(TEXT("FPlatformMisc::RequestExit"));
}

int32 FLinuxPlatformMisc::NumberOfCoresIncludingHyperthreads()
{
	// The processors this process may run on: in a container that can be fewer than the machine has.
	cpu_set_t Set;
	CPU_ZERO(&Set);
	if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
	{
		const int Count = CPU_COUNT(&Set);
		if (Count > 0)
		{
			return Count;
		}
	}
	// Used when the affinity cannot be read or is empty; hardware_concurrency may report 0, hence
	// the floor of 1.
	return std::max(1, (int32)std::thread::hardware_concurrency());
}

int32 FLinuxPlatformMisc::NumberOfCores()
{
	// Worked out once, on the first call; the logical count below is read again on every call. If
	// the affinity cannot be read, every CPU number is tried.
	static const int32 PhysicalCores = []
	{
		// Hyperthreads of one core share its (package, core) pair.
		std::set<std::pair<std::string, std::string>> Cores;
		cpu_set_t Set;
		CPU_ZERO(&Set);
		const bool bHasAffinity = sched_getaffinity(0, sizeof(Set), &Set) == 0;
		for (int32 Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
		{
			if (bHasAffinity && !CPU_ISSET(Cpu, &Set))
			{
				continue;
			}
			const std::string Base = "/sys/devices/system/cpu/cpu" + std::to_string(Cpu) + "/topology/";
			const std::string CoreId = ReadFirstLine((Base + "core_id").c_str());
			if (CoreId.empty())
			{
				continue;
			}
			// Two hyperthreads that report package 0, core 0 collapse into one entry; CPUs without
			// a readable core_id are skipped, and no entries at all yields 0.
			Cores.insert({ReadFirstLine((Base + "physical_package_id").c_str()), CoreId});
		}
		return Cores.empty() ? 0 : (int32)Cores.size();
	}();
	const int32 Logical = NumberOfCoresIncludingHyperthreads();
	// Capped by the logical count and replaced by it when topology could not be read: 6 distinct
	// cores with 4 allowed CPUs gives 4.
	return PhysicalCores > 0 ? std::min(PhysicalCores, Logical) : Logical;
}

int32 FLinuxPlatformMisc::NumberOfWorkerThreadsToSpawn()
{
	// Two fewer than the physical cores, never below one: 8 cores give 6, 2 cores give 1.
	return std::max(1, NumberOfCores() - 2);
}

void FLinuxPlatformMisc::LowLevelOutputDebugString(const TCHAR* Message)
{
	const std::string Text = ToUtf8(Message);
	std::fputs(Text.c_str(), stderr);
	std::fflush(stderr);
}

void FLinuxPlatformMisc::LocalPrint(const TCHAR* Message)
{
	const std::string Text = ToUtf8(Message);
	std::fputs(Text.c_str(), stdout);
	std::fflush(stdout);
}

bool FLinuxPlatformMisc::IsDebuggerPresent()
{
	std::ifstream File("/proc/self/status");
	std::string Line;
	while (std::getline(File, Line))
	{
		// TracerPid is nonzero while another process traces this one; atoi at offset 10, the
		// length of "TracerPid:", skips the blank before the number.
		if (Line.rfind("TracerPid:", 0) == 0)
		{
			return std::atoi(Line.c_str() + 10) != 0;
		}
	}
	return false;
}

EAppReturnType::Type FLinuxPlatformMisc::MessageBoxExt(EAppMsgType::Type MsgType, const TCHAR* Text, const TCHAR* Caption)
{
	UE_LOG(LogLinux, Warning, TEXT("MessageBox: %s: %s"), Caption ? Caption : TEXT(""), Text ? Text : TEXT(""));
	// No dialog is shown: the message is logged and a fixed answer returned, Ok for an Ok box, No
	// for the yes/no kinds, Cancel for any other kind.
	switch (MsgType)
	{
		case EAppMsgType::Ok:
			return EAppReturnType::Ok;
		case EAppMsgType::YesNo:
		case EAppMsgType::YesNoYesAllNoAll:
		case EAppMsgType::YesNoYesAll:
			return EAppReturnType::No;
		default:
			return EAppReturnType::Cancel;
	}
}

void FLinuxPlatformMisc::CreateGuid(FGuid& Result)
{
	// FGuid::NewGuid reads the system's random source; both routes give the same kind of GUID.
	Result = FGuid::NewGuid();
}

FString FLinuxPlatformMisc::GetMacAddressString()
{
	std::vector<std::string> Interfaces;
	if (DIR* Directory = opendir("/sys/class/net"))
	{
		while (dirent* Entry = readdir(Directory))
		{
			if (Entry->d_name[0] != '.' && std::strcmp(Entry->d_name, "lo") != 0)
			{
				Interfaces.emplace_back(Entry->d_name);
			}
		}
		closedir(Directory);
	}
	// Sorted so the same interface is picked on each call whatever order readdir gave; loopback
	// and dot entries were skipped above.
	std::sort(Interfaces.begin(), Interfaces.end());
	for (const std::string& Interface : Interfaces)
	{
		const std::string Address = ReadFirstLine(("/sys/class/net/" + Interface + "/address").c_str());
		std::string Digits;
		for (char Character : Address)
		{
			if (Character != ':')
			{
				Digits += (char)std::toupper((unsigned char)Character);
			}
		}
		// Accepted only as 12 digits that are not all zero: aa:bb:cc:00:11:22 becomes
		// AABBCC001122. With no such interface the result is empty.
		if (Digits.size() == 12 && Digits != "000000000000")
		{
			return FromUtf8(Digits);
		}
	}
	return FString();
}

FString FLinuxPlatformMisc::GetOperatingSystemId()
{
	std::string Id = ReadFirstLine("/etc/machine-id");
	if (Id.empty())
	{
		Id = ReadFirstLine("/var/lib/dbus/machine-id");
	}
	return FromUtf8(Id);
}

FString FLinuxPlatformMisc::GetOSVersion()
{
	utsname Name;
	return uname(&Name) == 0 ? FromUtf8(Name.release) : FString();
}

void FLinuxPlatformMisc::GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel)
{
	OutOSVersionLabel = TEXT("Linux");
	std::ifstream File("/etc/os-release");
	std::string Line;
	while (std::getline(File, Line))
	{
		// 12 is the length of "PRETTY_NAME="; surrounding double quotes are removed, and without
		// such a line the label stays "Linux".
		if (Line.rfind("PRETTY_NAME=", 0) == 0)
		{
			std::string Value = Line.substr(12);
			if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"')
			{
				Value = Value.substr(1, Value.size() - 2);
			}
			OutOSVersionLabel = FromUtf8(Value);
			break;
		}
	}
	OutOSSubVersionLabel = GetOSVersion();
}

FString FLinuxPlatformMisc::GetCPUVendor()
{
	return FromUtf8(CpuInfoValue("vendor_id"));
}

FString FLinuxPlatformMisc::GetCPUBrand()
{
	return FromUtf8(CpuInfoValue("model name"));
}

uint32 FLinuxPlatformMisc::GetLastError()
{
	return (uint32)errno;
}

const TCHAR* FLinuxPlatformMisc::GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error)
{
	if (OutBuffer == nullptr || BufferCount <= 0)
	{
		return OutBuffer;
	}
	char Buffer[256];
	// This is the GNU strerror_r, which returns a pointer that may or may not point into Buffer;
	// an Error of 0 means the current errno.
	const char* Message = strerror_r(Error == 0 ? errno : Error, Buffer, sizeof(Buffer));
	const FString Text = FromUtf8(Message ? Message : "");
	// Truncated with room for the terminator: a BufferCount of 5 keeps 4 characters.
	const int32 Count = std::min(Text.Len(), BufferCount - 1);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		OutBuffer[Index] = (*Text)[Index];
	}
	OutBuffer[Count] = 0;
	return OutBuffer;
}

void FLinuxPlatformMisc::ClipboardCopy(const TCHAR* Str)
{
	std::lock_guard<std::mutex> Lock(GClipboardMutex);
	GClipboard = Str ? FString(Str) : FString();
}

void FLinuxPlatformMisc::ClipboardPaste(FString& Dest)
{
	std::lock_guard<std::mutex> Lock(GClipboardMutex);
	Dest = GClipboard;
}
