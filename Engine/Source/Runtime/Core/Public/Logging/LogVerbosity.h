/*
 * Log verbosity levels from least to most verbose, flag bits above the level mask, and conversion
 * to and from strings.
 */
#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose,
		NumVerbosity,
		VerbosityMask = 0xf,
		SetColor = 0x40,
		BreakOnLog = 0x80
	};
}

CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
CORE_API ELogVerbosity::Type ParseLogVerbosityFromString(const class FString& VerbosityString);
