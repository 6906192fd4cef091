/*
 * Carries log messages from FMsg to output devices and formats them as text lines.
 * FMsg::Logf_Internal formats the arguments into a message and hands it to LogString, which passes
 * it to GLog when GLog is set. The redirector keeps its device list under one recursive mutex and
 * forwards each line to every registered device. The standard-output device formats the line with
 * FormatLogLine and writes it as UTF-8. The redirector is a heap singleton that is created on the
 * first Get and never deleted. A Fatal message is serialized and flushed before the process prints
 * it to stderr and aborts. TearDown tears down each device and then empties the list, so later
 * lines reach no device until devices are added again.
 */
#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Misc/DateTime.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/UnicodeText.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>


// Each Log overload only supplies the missing category or level and hands the text to the device's
// Serialize.
void FOutputDevice::Log(const TCHAR* S)
{
	Serialize(S, ELogVerbosity::Log, NAME_None);
}

void FOutputDevice::Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Str)
{
	Serialize(Str, Verbosity, Category);
}

void FOutputDevice::Log(ELogVerbosity::Type Verbosity, const TCHAR* Str)
{
	Serialize(Str, Verbosity, NAME_None);
}

FString FOutputDeviceHelper::FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message, ELogTimes::Type LogTime, const double Time)
{
	FString Line;
	// Lines are logged from any thread while the game thread counts frames: the count is read whole, never torn.
	const unsigned long long Frame = (unsigned long long)(__atomic_load_n(&GFrameCounter, __ATOMIC_RELAXED) % 1000);
	switch (LogTime)
	{
		case ELogTimes::UTC:
			// The frame count was reduced modulo 1000 so the %3llu field stays three wide; frame
			// 12345 prints as [345].
			Line = FString::Printf(TEXT("[%s][%3llu]"), *FDateTime::UtcNow().ToString(TEXT("%Y.%m.%d-%H.%M.%S:%s")), Frame);
			break;
		case ELogTimes::Local:
			Line = FString::Printf(TEXT("[%s][%3llu]"), *FDateTime::Now().ToString(TEXT("%Y.%m.%d-%H.%M.%S:%s")), Frame);
			break;
		case ELogTimes::SinceGStartTime:
			// A negative Time means the current time is used. For example, 12.3456 seconds since
			// start prints as [0012.35].
			Line = FString::Printf(TEXT("[%07.2f][%3llu]"), Time < 0.0 ? FPlatformTime::Seconds() - GStartTime : Time, Frame);
			break;
		// Any other LogTime value gives no time or frame prefix at all.
		default:
			break;
	}
	if (!Category.IsNone())
	{
		Line += Category.ToString();
		Line += TEXT(": ");
	}
	const ELogVerbosity::Type Level = (ELogVerbosity::Type)(Verbosity & ELogVerbosity::VerbosityMask);
	// Plain Log lines and NoLogging carry no level tag. A warning in LogCore reads "LogCore:
	// Warning: text".
	if (Level != ELogVerbosity::Log && Level != ELogVerbosity::NoLogging)
	{
		Line += ToString(Level);
		Line += TEXT(": ");
	}
	// A null message still returns the prefix.
	if (Message)
	{
		Line += Message;
	}
	return Line;
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	// The object is created on the first call and never deleted, so it is not destroyed along with
	// the other statics at exit.
	static FOutputDeviceRedirector* Singleton = new FOutputDeviceRedirector();
	return Singleton;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Null pointers are ignored, and a device that is already registered is not added twice.
	if (OutputDevice)
	{
		OutputDevices.AddUnique(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutputDevices.Remove(OutputDevice);
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return OutputDevices.Contains(OutputDevice);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// The mutex is recursive, so a device that logs from inside Serialize can re-enter the
	// redirector on the same thread without deadlocking.
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Copy: a device may detach itself while it handles the line.
	const TArray<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(V, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Flush and TearDown loop over the live list without taking a copy, so a device must not add
	// or remove devices from within these calls.
	for (FOutputDevice* Device : OutputDevices)
	{
		Device->Flush();
	}
}

void FOutputDeviceRedirector::TearDown()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	for (FOutputDevice* Device : OutputDevices)
	{
		Device->TearDown();
	}
	// The list is emptied after every device has been torn down, so no device is reached twice.
	OutputDevices.Empty();
}

void FOutputDeviceStdOutput::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	const std::string Line = UE4UnicodeText::ToUtf8(FOutputDeviceHelper::FormatLogLine(Verbosity, Category, V));
	// Every line gets its own newline and an immediate flush, so the text is already written if
	// the process aborts straight after.
	std::fprintf(stdout, "%s\n", Line.c_str());
	std::fflush(stdout);
}

void FMsg::LogString(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	// Without GLog the message reaches no device, but a Fatal message still goes to stderr and
	// aborts.
	if (GLog)
	{
		GLog->Serialize(*Message, Verbosity, Category);
	}
	if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
	{
		if (GLog)
		{
			// Flushing before the abort gives the devices a chance to write out the fatal line.
			GLog->Flush();
		}
		std::fprintf(stderr, "Fatal error: [File:%s] [Line: %d]\n%s\n", File, Line, UE4UnicodeText::ToUtf8(Message).c_str());
		std::fflush(stderr);
		std::abort();
	}
}

void FMsg::Logf_Internal(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Fmt, ...)
{
	TCHAR Buffer[8192];
	va_list Args;
	va_start(Args, Fmt);
	// The message is formatted into a fixed stack buffer of 8192 characters before it becomes an
	// FString.
	FCString::GetVarArgs(Buffer, UE_ARRAY_COUNT(Buffer), Fmt, Args);
	va_end(Args);
	LogString(File, Line, Category, Verbosity, FString(Buffer));
}
