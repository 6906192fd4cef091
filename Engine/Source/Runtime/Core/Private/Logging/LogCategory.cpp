/*
 * Stores a log category's verbosity and converts verbosity levels to and from their names. A
 * category starts at its default verbosity. SetVerbosity changes only the current level, keeping
 * it between Fatal and the compile-time ceiling, while the default and the ceiling stay as
 * constructed. ToString and ParseLogVerbosityFromString use the same names, so a name written by
 * one is read back by the other. The DEFINE_LOG_CATEGORY lines at the end create the named
 * categories that other code in the program logs under.
 */
#include "Logging/LogCategory.h"
#include "Logging/LogMacros.h"

FLogCategoryBase::FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity)
	, DefaultVerbosity(InDefaultVerbosity)
	, CompileTimeVerbosity(InCompileTimeVerbosity)
	, CategoryFName(CategoryName)
{
}

FLogCategoryBase::~FLogCategoryBase()
{
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	// A category never becomes more verbose than it was compiled for, and Fatal is never suppressed.
	uint8 Wanted = NewVerbosity & ELogVerbosity::VerbosityMask;
	// Flag bits outside the mask are dropped before the comparison, so only the level itself is
	// clamped; a category compiled at Log that is asked for VeryVerbose ends at Log.
	if (Wanted > CompileTimeVerbosity)
	{
		Wanted = CompileTimeVerbosity;
	}
	// Any level that sorts below Fatal is raised to Fatal, so this setter cannot turn fatal
	// messages off.
	if (Wanted < ELogVerbosity::Fatal)
	{
		Wanted = ELogVerbosity::Fatal;
	}
	Verbosity = Wanted;
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// Masking first means a verbosity that carries extra flag bits still gets the name of its
	// plain level.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
		case ELogVerbosity::NoLogging: return TEXT("NoLogging");
		case ELogVerbosity::Fatal: return TEXT("Fatal");
		case ELogVerbosity::Error: return TEXT("Error");
		case ELogVerbosity::Warning: return TEXT("Warning");
		case ELogVerbosity::Display: return TEXT("Display");
		case ELogVerbosity::Log: return TEXT("Log");
		case ELogVerbosity::Verbose: return TEXT("Verbose");
		case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
		default: return TEXT("UknownVerbosity");
	}
}

ELogVerbosity::Type ParseLogVerbosityFromString(const FString& VerbosityString)
{
	static const ELogVerbosity::Type All[] = {ELogVerbosity::NoLogging, ELogVerbosity::Fatal, ELogVerbosity::Error, ELogVerbosity::Warning,
		ELogVerbosity::Display, ELogVerbosity::Log, ELogVerbosity::Verbose, ELogVerbosity::VeryVerbose};
	for (ELogVerbosity::Type Candidate : All)
	{
		// Each candidate is compared with the name ToString gives it, so the spellings in the two
		// functions cannot drift apart.
		if (VerbosityString == ToString(Candidate))
		{
			return Candidate;
		}
	}
	// All has no entry in ToString, so it is checked on its own after the loop.
	if (VerbosityString == TEXT("All"))
	{
		return ELogVerbosity::All;
	}
	// Unrecognised text falls back to Log instead of failing, so a caller cannot tell a bad name
	// from an explicit Log.
	return ELogVerbosity::Log;
}

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);
DEFINE_LOG_CATEGORY(LogInit);
DEFINE_LOG_CATEGORY(LogOutputDevice);
DEFINE_LOG_CATEGORY(LogConfig);
DEFINE_LOG_CATEGORY(LogLinux);
DEFINE_LOG_CATEGORY(LogModuleManager);
DEFINE_LOG_CATEGORY(LogConsoleResponse);
