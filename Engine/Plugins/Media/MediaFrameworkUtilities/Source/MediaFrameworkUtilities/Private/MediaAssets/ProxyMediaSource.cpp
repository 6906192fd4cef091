#include "MediaAssets/ProxyMediaSource.h"

namespace
{
	/** Proxies deeper than this are taken for a loop. */
	constexpr int32 MaxProxyDepth = 32;
}

UMediaSource* UProxyMediaSource::GetLeafMediaSource() const
{
	UMediaSource* Source = Proxy;
	for (int32 Depth = 0; Depth < MaxProxyDepth; ++Depth)
	{
		UProxyMediaSource* Next = Cast<UProxyMediaSource>(Source);
		if (!Next)
		{
			return Source;
		}
		Source = Next->Proxy;
	}
	return nullptr;
}

FString UProxyMediaSource::GetUrl() const
{
	UMediaSource* Leaf = GetLeafMediaSource();
	return Leaf ? Leaf->GetUrl() : FString();
}

bool UProxyMediaSource::Validate() const
{
	UMediaSource* Leaf = GetLeafMediaSource();
	return Leaf && Leaf->Validate();
}
