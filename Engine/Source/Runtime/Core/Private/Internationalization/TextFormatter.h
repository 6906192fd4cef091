#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"

/**
 * Fills the arguments of a text pattern. "{Name}" is an argument; a backtick makes the next "{", "}" or "`"
 * literal; an argument with no value stays in the result as written, so a missing one is visible.
 */
class FTextFormatter
{
public:
	/** Finds an argument's value by name. */
	struct IArgumentLookup
	{
		virtual ~IArgumentLookup() = default;
		/** The value of the named argument; null when there is none. */
		virtual const FFormatArgumentValue* Find(const FString& Name) const = 0;
	};

	static FText Format(const FTextFormat& Fmt, const IArgumentLookup& Lookup);
	static FString FormatString(const FString& Pattern, const IArgumentLookup& Lookup, bool bAsSource);
	static void GetArgumentNames(const FString& Pattern, TArray<FString>& OutNames);
	static FText Join(const FText& Delimiter, const FFormatOrderedArguments& Args);
};
