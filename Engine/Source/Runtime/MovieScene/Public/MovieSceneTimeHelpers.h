#pragma once

#include "CoreMinimal.h"
#include "Math/Range.h"

namespace UE
{
	namespace MovieScene
	{
		/** The first frame inside the range: its lower bound, one later when that bound is exclusive. */
		inline FFrameNumber DiscreteInclusiveLower(const TRange<FFrameNumber>& InRange)
		{
			check(InRange.HasLowerBound());
			return InRange.GetLowerBound().IsInclusive() ? InRange.GetLowerBoundValue() : InRange.GetLowerBoundValue() + 1;
		}

		/** The first frame after the range: its upper bound, one later when that bound is inclusive. */
		inline FFrameNumber DiscreteExclusiveUpper(const TRange<FFrameNumber>& InRange)
		{
			check(InRange.HasUpperBound());
			return InRange.GetUpperBound().IsInclusive() ? InRange.GetUpperBoundValue() + 1 : InRange.GetUpperBoundValue();
		}

		/** How many frames the range holds. */
		inline int32 DiscreteSize(const TRange<FFrameNumber>& InRange)
		{
			return (DiscreteExclusiveUpper(InRange) - DiscreteInclusiveLower(InRange)).Value;
		}

	}
}

/** The same helpers under the namespace older code uses. */
namespace MovieScene
{
	inline FFrameNumber DiscreteInclusiveLower(const TRange<FFrameNumber>& InRange) { return UE::MovieScene::DiscreteInclusiveLower(InRange); }
	inline FFrameNumber DiscreteExclusiveUpper(const TRange<FFrameNumber>& InRange) { return UE::MovieScene::DiscreteExclusiveUpper(InRange); }
	inline int32 DiscreteSize(const TRange<FFrameNumber>& InRange) { return UE::MovieScene::DiscreteSize(InRange); }
}
