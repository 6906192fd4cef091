/*
 * Holds a log category's name and current verbosity, and decides per message whether a level is
 * suppressed. FLogCategory takes the default and compile-time levels as template arguments and
 * hands them to the base constructor.
 */
#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

/** A log category: its name and how verbose it currently is. */
struct CORE_API FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity);
	~FLogCategoryBase();

	FORCEINLINE bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		/* Masking strips flag bits such as BreakOnLog before comparing, so a message passes when
		   its level is at most the current one: Warning (3) passes at Log (5), VeryVerbose (7)
		   does not. */
		return !((VerbosityLevel & ELogVerbosity::VerbosityMask) <= Verbosity);
	}
	FORCEINLINE const FName& GetCategoryName() const { return CategoryFName; }
	FORCEINLINE ELogVerbosity::Type GetVerbosity() const { return (ELogVerbosity::Type)Verbosity; }
	void SetVerbosity(ELogVerbosity::Type Verbosity);
	ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

private:
	uint8 Verbosity;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	FName CategoryFName;
};

template <uint8 InDefaultVerbosity, uint8 InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = (ELogVerbosity::Type)InCompileTimeVerbosity;

	FORCEINLINE FLogCategory(const TCHAR* InCategoryName)
		: FLogCategoryBase(InCategoryName, ELogVerbosity::Type(InDefaultVerbosity), CompileTimeVerbosity)
	{
	}
};
