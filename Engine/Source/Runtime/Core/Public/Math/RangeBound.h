#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/** Whether a range's bound includes its value, leaves it out, or is absent (the range is unbounded on that side). */
namespace ERangeBoundTypes
{
	enum Type
	{
		Exclusive,
		Inclusive,
		Open
	};
}

/** One end of a TRange: a value and whether it belongs to the range. */
template <typename ElementType>
class TRangeBound
{
public:
	/** An open bound. */
	TRangeBound()
		: Type(ERangeBoundTypes::Open)
		, Value()
	{
	}

	/** An inclusive bound of Value. */
	TRangeBound(const ElementType& InValue)
		: Type(ERangeBoundTypes::Inclusive)
		, Value(InValue)
	{
	}

	static TRangeBound Exclusive(const ElementType& InValue)
	{
		TRangeBound Result;
		Result.Type = ERangeBoundTypes::Exclusive;
		Result.Value = InValue;
		return Result;
	}
	static TRangeBound Inclusive(const ElementType& InValue) { return TRangeBound(InValue); }
	static TRangeBound Open() { return TRangeBound(); }

	/** The value of a closed bound; undefined for an open one. */
	const ElementType& GetValue() const { return Value; }
	void SetValue(const ElementType& NewValue) { Value = NewValue; }

	bool IsClosed() const { return Type != ERangeBoundTypes::Open; }
	bool IsExclusive() const { return Type == ERangeBoundTypes::Exclusive; }
	bool IsInclusive() const { return Type == ERangeBoundTypes::Inclusive; }
	bool IsOpen() const { return Type == ERangeBoundTypes::Open; }

	bool operator==(const TRangeBound& Other) const { return Type == Other.Type && (IsOpen() || Value == Other.Value); }
	bool operator!=(const TRangeBound& Other) const { return !(*this == Other); }

	/** The lower of two lower bounds: the one that admits more. */
	static const TRangeBound& MinLower(const TRangeBound& A, const TRangeBound& B)
	{
		if (A.IsOpen())
		{
			return A;
		}
		if (B.IsOpen())
		{
			return B;
		}
		if (A.Value < B.Value)
		{
			return A;
		}
		if (B.Value < A.Value)
		{
			return B;
		}
		return A.IsInclusive() ? A : B;
	}

	/** The higher of two upper bounds: the one that admits more. */
	static const TRangeBound& MaxUpper(const TRangeBound& A, const TRangeBound& B)
	{
		if (A.IsOpen())
		{
			return A;
		}
		if (B.IsOpen())
		{
			return B;
		}
		if (B.Value < A.Value)
		{
			return A;
		}
		if (A.Value < B.Value)
		{
			return B;
		}
		return A.IsInclusive() ? A : B;
	}

	friend uint32 GetTypeHash(const TRangeBound& Bound)
	{
		return HashCombine((uint32)Bound.Type, Bound.IsOpen() ? 0u : GetTypeHash(Bound.Value));
	}

private:
	ERangeBoundTypes::Type Type;
	ElementType Value;
};
