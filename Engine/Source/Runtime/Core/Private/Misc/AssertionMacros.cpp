/*
 * Reports failed checks. AssertFailed formats the message, marks the process as in critical error,
 * logs and flushes, echoes to stderr and aborts. EnsureFailed counts the failure, logs it and
 * returns, so execution goes on. GetEnsureFailureCount reads the atomic count from any thread.
 */
#include "Misc/AssertionMacros.h"
#include "Logging/LogMacros.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
	std::atomic<int32> GEnsureFailures{0};

	FString FormatMessage(const TCHAR* Format, va_list Args)
	{
		// Messages longer than this fixed buffer are cut to fit it.
		TCHAR Buffer[4096];
		FCString::GetVarArgs(Buffer, UE_ARRAY_COUNT(Buffer), Format, Args);
		return FString(Buffer);
	}
}

void FDebug::AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FormatMessage(Format ? Format : TEXT(""), Args);
	va_end(Args);
	const FString Text = FString::Printf(TEXT("Assertion failed: %s [File:%s] [Line: %d]\n%s"), *FString(Expr), *FString(File), Line, *Message);
	// Set before logging and aborting, so anything that reads it while the log is flushed sees the
	// failure.
	GIsCriticalError = true;
	if (GLog)
	{
		GLog->Serialize(*Text, ELogVerbosity::Error, FName(TEXT("LogCore")));
		GLog->Flush();
	}
	// Written straight to stderr, so the expression and its place still show when GLog is null.
	std::fprintf(stderr, "Assertion failed: %s [File:%s] [Line: %d]\n", Expr, File, Line);
	std::fflush(stderr);
	std::abort();
}

void FDebug::EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...)
{
	// Counted whether or not a message was given.
	++GEnsureFailures;
	va_list Args;
	va_start(Args, Format);
	const FString Message = FormatMessage(Format ? Format : TEXT(""), Args);
	va_end(Args);
	UE_LOG(LogOutputDevice, Error, TEXT("Ensure condition failed: %s [File:%s] [Line: %d]"), *FString(Expr), *FString(File), Line);
	// An empty message adds no second log line.
	if (!Message.IsEmpty())
	{
		UE_LOG(LogOutputDevice, Error, TEXT("%s"), *Message);
	}
}

int32 FDebug::GetEnsureFailureCount()
{
	return GEnsureFailures.load();
}
