#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include <type_traits>

/** A plain (unscoped) enum stored in one byte, as engine structs and classes keep their enum members. */
template <class TEnum>
class TEnumAsByte
{
public:
	typedef TEnum EnumType;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue)
		: Value(static_cast<uint8>(InValue))
	{
	}
	explicit TEnumAsByte(int32 InValue)
		: Value(static_cast<uint8>(InValue))
	{
	}
	explicit TEnumAsByte(uint8 InValue)
		: Value(InValue)
	{
	}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator!=(TEnum InValue) const { return static_cast<TEnum>(Value) != InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	bool operator!=(TEnumAsByte InValue) const { return Value != InValue.Value; }

	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value = 0;
};

namespace StandInEnumAsByteCheck
{
	enum ESample { SampleValue };
	static_assert(sizeof(TEnumAsByte<ESample>) == 1, "TEnumAsByte is one byte");
}
