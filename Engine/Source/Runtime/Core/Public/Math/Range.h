#pragma once

#include "CoreTypes.h"
#include "Math/RangeBound.h"
#include "Templates/TypeHash.h"

/**
 * A contiguous set of values between a lower and an upper bound, each inclusive, exclusive or open. The two-value
 * constructor makes the half-open [A, B) that sequences use for frame ranges.
 */
template <typename ElementType>
class TRange
{
public:
	typedef TRangeBound<ElementType> BoundsType;

	/** Unbounded on both sides. */
	TRange() = default;

	/** The single value A. */
	explicit TRange(const ElementType& A)
		: LowerBound(BoundsType::Inclusive(A))
		, UpperBound(BoundsType::Inclusive(A))
	{
	}

	/** [A, B). */
	TRange(const ElementType& A, const ElementType& B)
		: LowerBound(BoundsType::Inclusive(A))
		, UpperBound(BoundsType::Exclusive(B))
	{
	}

	TRange(const BoundsType& InLowerBound, const BoundsType& InUpperBound)
		: LowerBound(InLowerBound)
		, UpperBound(InUpperBound)
	{
	}

	static TRange All() { return TRange(BoundsType::Open(), BoundsType::Open()); }
	static TRange Empty() { return TRange(BoundsType::Exclusive(ElementType()), BoundsType::Exclusive(ElementType())); }
	static TRange Inclusive(const ElementType& Min, const ElementType& Max) { return TRange(BoundsType::Inclusive(Min), BoundsType::Inclusive(Max)); }
	static TRange Exclusive(const ElementType& Min, const ElementType& Max) { return TRange(BoundsType::Exclusive(Min), BoundsType::Exclusive(Max)); }
	static TRange AtLeast(const ElementType& Value) { return TRange(BoundsType::Inclusive(Value), BoundsType::Open()); }
	static TRange AtMost(const ElementType& Value) { return TRange(BoundsType::Open(), BoundsType::Inclusive(Value)); }
	static TRange GreaterThan(const ElementType& Value) { return TRange(BoundsType::Exclusive(Value), BoundsType::Open()); }
	static TRange LessThan(const ElementType& Value) { return TRange(BoundsType::Open(), BoundsType::Exclusive(Value)); }

	BoundsType GetLowerBound() const { return LowerBound; }
	BoundsType GetUpperBound() const { return UpperBound; }
	void SetLowerBound(const BoundsType& NewBound) { LowerBound = NewBound; }
	void SetUpperBound(const BoundsType& NewBound) { UpperBound = NewBound; }
	/** The value of a closed lower bound; undefined when it is open. */
	const ElementType& GetLowerBoundValue() const { return LowerBound.GetValue(); }
	const ElementType& GetUpperBoundValue() const { return UpperBound.GetValue(); }
	void SetLowerBoundValue(const ElementType& NewValue) { LowerBound.SetValue(NewValue); }
	void SetUpperBoundValue(const ElementType& NewValue) { UpperBound.SetValue(NewValue); }
	bool HasLowerBound() const { return LowerBound.IsClosed(); }
	bool HasUpperBound() const { return UpperBound.IsClosed(); }

	/** No value lies inside. */
	bool IsEmpty() const
	{
		if (LowerBound.IsClosed() && UpperBound.IsClosed())
		{
			if (UpperBound.GetValue() < LowerBound.GetValue())
			{
				return true;
			}
			if (!(LowerBound.GetValue() < UpperBound.GetValue()))
			{
				return LowerBound.IsExclusive() || UpperBound.IsExclusive();
			}
		}
		return false;
	}

	/** Exactly one value lies inside. */
	bool IsDegenerate() const
	{
		return LowerBound.IsInclusive() && UpperBound.IsInclusive() && !(LowerBound.GetValue() < UpperBound.GetValue()) && !(UpperBound.GetValue() < LowerBound.GetValue());
	}

	bool Contains(const ElementType& Element) const
	{
		if (LowerBound.IsClosed() && (Element < LowerBound.GetValue() || (LowerBound.IsExclusive() && !(LowerBound.GetValue() < Element))))
		{
			return false;
		}
		if (UpperBound.IsClosed() && (UpperBound.GetValue() < Element || (UpperBound.IsExclusive() && !(Element < UpperBound.GetValue()))))
		{
			return false;
		}
		return true;
	}

	bool Overlaps(const TRange& Other) const
	{
		return !IsEmpty() && !Other.IsEmpty() && !Intersection(*this, Other).IsEmpty();
	}

	/** Upper minus lower value, for ranges closed on both sides. */
	template <typename DifferenceType = ElementType>
	DifferenceType Size() const
	{
		return DifferenceType(UpperBound.GetValue() - LowerBound.GetValue());
	}

	/** The smallest range holding both. */
	static TRange Hull(const TRange& X, const TRange& Y)
	{
		if (X.IsEmpty())
		{
			return Y;
		}
		if (Y.IsEmpty())
		{
			return X;
		}
		return TRange(BoundsType::MinLower(X.LowerBound, Y.LowerBound), BoundsType::MaxUpper(X.UpperBound, Y.UpperBound));
	}

	/** The values both hold (an empty range when none). */
	static TRange Intersection(const TRange& X, const TRange& Y)
	{
		if (X.IsEmpty() || Y.IsEmpty())
		{
			return Empty();
		}
		// The higher lower bound and the lower upper bound: each admits less than the other.
		const BoundsType& Lower = (&BoundsType::MinLower(X.LowerBound, Y.LowerBound) == &X.LowerBound) ? Y.LowerBound : X.LowerBound;
		const BoundsType& Upper = (&BoundsType::MaxUpper(X.UpperBound, Y.UpperBound) == &X.UpperBound) ? Y.UpperBound : X.UpperBound;
		const TRange Result(Lower, Upper);
		return Result.IsEmpty() ? Empty() : Result;
	}

	bool operator==(const TRange& Other) const
	{
		if (IsEmpty() && Other.IsEmpty())
		{
			return true;
		}
		return LowerBound == Other.LowerBound && UpperBound == Other.UpperBound;
	}
	bool operator!=(const TRange& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const TRange& Range)
	{
		return HashCombine(GetTypeHash(Range.LowerBound), GetTypeHash(Range.UpperBound));
	}

private:
	BoundsType LowerBound;
	BoundsType UpperBound;
};
