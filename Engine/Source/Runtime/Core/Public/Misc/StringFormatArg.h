#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** One argument of FString::Format: a number or a text, written out when the format is filled in. */
struct CORE_API FStringFormatArg
{
	enum EType
	{
		Int,
		UInt,
		Double,
		String,
	};

	EType Type;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	double DoubleValue = 0.0;
	FString StringValue;

	FStringFormatArg(const int32 Value) : Type(Int), IntValue(Value) {}
	FStringFormatArg(const uint32 Value) : Type(UInt), UIntValue(Value) {}
	FStringFormatArg(const int64 Value) : Type(Int), IntValue(Value) {}
	FStringFormatArg(const uint64 Value) : Type(UInt), UIntValue(Value) {}
	FStringFormatArg(const float Value) : Type(Double), DoubleValue(Value) {}
	FStringFormatArg(const double Value) : Type(Double), DoubleValue(Value) {}
	FStringFormatArg(FString Value) : Type(String), StringValue(MoveTemp(Value)) {}
	FStringFormatArg(const TCHAR* Value) : Type(String), StringValue(Value) {}

	/** The argument as it appears in the formatted text. */
	FString ToString() const;
};
