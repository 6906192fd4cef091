#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

/**
 * The keys of one channel, seen as two arrays kept in step: the key times (ascending) and the key values. Edits go
 * through here so the two never drift apart.
 */
template <typename ValueType>
struct TMovieSceneChannelData
{
	TMovieSceneChannelData(TArray<FFrameNumber>* InTimes, TArray<ValueType>* InValues)
		: Times(InTimes)
		, Values(InValues)
	{
	}

	TArrayView<FFrameNumber> GetTimes() { return TArrayView<FFrameNumber>(*Times); }
	TArrayView<ValueType> GetValues() { return TArrayView<ValueType>(*Values); }

	/** Adds a key at its place in time (after keys at the same time); returns its index. */
	int32 AddKey(FFrameNumber InTime, const ValueType& InValue)
	{
		int32 Index = 0;
		while (Index < Times->Num() && (*Times)[Index] <= InTime)
		{
			++Index;
		}
		Times->Insert(InTime, Index);
		Values->Insert(InValue, Index);
		return Index;
	}

	/** The index of the key at exactly InTime, or INDEX_NONE. */
	int32 FindKey(FFrameNumber InTime) const
	{
		for (int32 Index = 0; Index < Times->Num(); ++Index)
		{
			if ((*Times)[Index] == InTime)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** Replaces the value of the key at InTime, or adds one there; returns its index. */
	int32 UpdateOrAddKey(FFrameNumber InTime, const ValueType& InValue)
	{
		const int32 Existing = FindKey(InTime);
		if (Existing != INDEX_NONE)
		{
			(*Values)[Existing] = InValue;
			return Existing;
		}
		return AddKey(InTime, InValue);
	}

	void RemoveKey(int32 Index)
	{
		if (Times->IsValidIndex(Index))
		{
			Times->RemoveAt(Index);
			Values->RemoveAt(Index);
		}
	}

	void Reset()
	{
		Times->Reset();
		Values->Reset();
	}

private:
	TArray<FFrameNumber>* Times;
	TArray<ValueType>* Values;
};
