/*
 * Keeps a section's frame range and exposes its start and end as discrete frames, its edit guard
 * and its channel proxy.
 */
#include "MovieSceneSection.h"
#include "MovieSceneTimeHelpers.h"

void UMovieSceneSection::SetRange(const TRange<FFrameNumber>& NewRange)
{
	// Either bound may be open. With both bounds closed, the lower must not exceed the upper, so
	// [10;5] trips the check while [5;5] passes.
	check(NewRange.GetLowerBound().IsOpen() || NewRange.GetUpperBound().IsOpen() || NewRange.GetLowerBoundValue() <= NewRange.GetUpperBoundValue());
	SectionRange.Value = NewRange;
}

FFrameNumber UMovieSceneSection::GetInclusiveStartFrame() const
{
	return UE::MovieScene::DiscreteInclusiveLower(SectionRange.Value);
}

FFrameNumber UMovieSceneSection::GetExclusiveEndFrame() const
{
	return UE::MovieScene::DiscreteExclusiveUpper(SectionRange.Value);
}

void UMovieSceneSection::SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame)
{
	SectionRange.Value.SetLowerBound(NewStartFrame);
}

void UMovieSceneSection::SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame)
{
	SectionRange.Value.SetUpperBound(NewEndFrame);
}

// A locked section refuses the edit before Modify runs, so the section is neither recorded nor
// marked changed.
bool UMovieSceneSection::TryModify(bool bAlwaysMarkDirty)
{
	return !IsLocked() && Modify(bAlwaysMarkDirty);
}

FMovieSceneChannelProxy& UMovieSceneSection::GetChannelProxy() const
{
	if (!ChannelProxy.IsValid())
	{
		// A section without channels offers an empty proxy.
		const_cast<UMovieSceneSection*>(this)->ChannelProxy = MakeShared<FMovieSceneChannelProxy>();
	}
	return *ChannelProxy;
}
