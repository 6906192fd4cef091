#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct FNumberFormattingOptions;

/** How one culture writes numbers: signs, separators and digit grouping. */
struct FDecimalNumberFormattingRules
{
	FString NaNString = TEXT("NaN");
	FString InfinityString = TEXT("\u221E");
	/** Text around the digits of a negative number ("-" before them in English, "-" and "%" for percentages). */
	FString NegativePrefixString = TEXT("-");
	FString NegativeSuffixString;
	/** Text around the digits of a positive number. */
	FString PositivePrefixString;
	FString PositiveSuffixString;
	/** Written before a positive number when the options ask for a sign always. */
	FString PlusString = TEXT("+");
	TCHAR GroupingSeparatorCharacter = ',';
	TCHAR DecimalSeparatorCharacter = '.';
	/** Digits in the group nearest the decimal separator, and in every group before it. */
	uint8 PrimaryGroupingSize = 3;
	uint8 SecondaryGroupingSize = 3;
	/** Digits a number needs before its first group before grouping starts (1: "1,234"; 2: "1234" but "12,345"). */
	uint8 MinimumGroupingDigits = 1;
};

namespace FastDecimalFormat
{
	/** Appends the number written by the rules and options to OutString. */
	CORE_API void NumberToString(const int64 InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString);
	CORE_API void NumberToString(const uint64 InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString);
	CORE_API void NumberToString(const double InVal, const FDecimalNumberFormattingRules& InFormattingRules, const FNumberFormattingOptions& InFormattingOptions, FString& OutString);
}
