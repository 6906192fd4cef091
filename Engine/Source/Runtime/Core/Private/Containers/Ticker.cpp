#include "Containers/Ticker.h"
#include "Logging/LogMacros.h"

FTicker& FTicker::GetCoreTicker()
{
	// Never destroyed: modules remove their tickers as they shut down, which may be after this file's statics go.
	static FTicker* Singleton = new FTicker();
	return *Singleton;
}

FTicker::FTicker() = default;

FTicker::~FTicker() = default;

FDelegateHandle FTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	if (!InDelegate.IsBound())
	{
		return FDelegateHandle();
	}
	const FDelegateHandle Handle = InDelegate.GetHandle();
	std::lock_guard<std::mutex> Lock(Mutex);
	// Added during a tick, it waits for the next one at the earliest: the tick in progress took its due elements.
	Elements.Add(FElement{CurrentTime + InDelay, InDelay, InDelegate, Handle});
	return Handle;
}

void FTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (!Handle.IsValid())
	{
		return;
	}
	std::lock_guard<std::mutex> Lock(Mutex);
	Elements.RemoveAll([&Handle](const FElement& Element) { return Element.Handle == Handle; });
	if (bInTick)
	{
		RemovedDuringTick.AddUnique(Handle);
	}
}

bool FTicker::WasRemovedDuringTick(FDelegateHandle Handle) const
{
	return RemovedDuringTick.Contains(Handle);
}

void FTicker::Tick(float DeltaTime)
{
	TArray<FElement> Due;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bInTick)
		{
			UE_LOG(LogCore, Error, TEXT("FTicker::Tick was called from one of its own tickers; the inner tick is ignored"));
			return;
		}
		bInTick = true;
		CurrentTime += DeltaTime;
		TArray<FElement> Waiting;
		for (FElement& Element : Elements)
		{
			(Element.FireTime <= CurrentTime ? Due : Waiting).Add(MoveTemp(Element));
		}
		Elements = MoveTemp(Waiting);
	}

	// Called without the lock held, so a delegate may add and remove tickers.
	for (FElement& Element : Due)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (WasRemovedDuringTick(Element.Handle))
			{
				continue;
			}
		}
		const bool bAgain = Element.Delegate.Execute(DeltaTime);
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bAgain && !WasRemovedDuringTick(Element.Handle))
		{
			Element.FireTime = CurrentTime + Element.DelayTime;
			Elements.Add(MoveTemp(Element));
		}
	}

	std::lock_guard<std::mutex> Lock(Mutex);
	RemovedDuringTick.Reset();
	bInTick = false;
}
