#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** The process's command line (without the program name), as the engine keeps it for FParse to read. */
struct CORE_API FCommandLine
{
	static const uint32 MaxCommandLineSize = 16384;

	/** True once Set was called. */
	static bool IsInitialized();
	static const TCHAR* Get();
	static const TCHAR* GetForLogging();
	/** The command line as first set, before anything was appended. */
	static const TCHAR* GetOriginal();
	static const TCHAR* GetOriginalForLogging();
	/** Replaces the command line; false when it is longer than MaxCommandLineSize and was cut. */
	static bool Set(const TCHAR* NewCommandLine);
	static void Append(const TCHAR* AppendString);
	static void AddToSubprocessCommandline(const TCHAR* Param);
	static const FString& GetSubprocessCommandline();
	/** Skips the program name at the start of a full command line. */
	static const TCHAR* RemoveExeName(const TCHAR* CmdLine);
	/** Splits into tokens ("Game", "Map") and switches (the text after '-' or '/': "Frames=30", "log"). */
	static void Parse(const TCHAR* CmdLine, TArray<FString>& Tokens, TArray<FString>& Switches);
	/** Joins argv[1..] into one command line, quoting the value part of any argument that holds a space. */
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR* ArgV[], const TCHAR* Suffix);
	/** The same from the 8-bit (UTF-8) argv that main receives. */
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char* ArgV[], const TCHAR* Suffix);
};
