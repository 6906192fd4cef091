#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "UObject/Class.h"

/** The channels a section offers, grouped by channel type in the order the section added them. */
struct FMovieSceneChannelProxyData
{
	template <typename ChannelType>
	void Add(ChannelType& InChannel)
	{
		ChannelsByType.FindOrAdd(ChannelType::StaticStruct()->GetFName()).Add(&InChannel);
	}

private:
	friend struct FMovieSceneChannelProxy;
	TMap<FName, TArray<void*>> ChannelsByType;
};

/**
 * How code outside a section reaches its keyed channels without knowing the section's class: a transform section
 * offers nine float channels (location X, Y, Z, rotation X, Y, Z, scale X, Y, Z) and its weight.
 */
struct FMovieSceneChannelProxy
{
	FMovieSceneChannelProxy() = default;
	explicit FMovieSceneChannelProxy(FMovieSceneChannelProxyData&& InData)
		: ChannelsByType(MoveTemp(InData.ChannelsByType))
	{
	}

	template <typename ChannelType>
	TArrayView<ChannelType* const> GetChannels() const
	{
		const TArray<void*>* Channels = ChannelsByType.Find(ChannelType::StaticStruct()->GetFName());
		return Channels ? TArrayView<ChannelType* const>((ChannelType* const*)Channels->GetData(), Channels->Num()) : TArrayView<ChannelType* const>();
	}

	template <typename ChannelType>
	ChannelType* GetChannel(int32 ChannelIndex) const
	{
		const TArrayView<ChannelType* const> Channels = GetChannels<ChannelType>();
		return Channels.IsValidIndex(ChannelIndex) ? Channels[ChannelIndex] : nullptr;
	}

	int32 NumChannels() const
	{
		int32 Count = 0;
		for (const TPair<FName, TArray<void*>>& Pair : ChannelsByType)
		{
			Count += Pair.Value.Num();
		}
		return Count;
	}

private:
	TMap<FName, TArray<void*>> ChannelsByType;
};
