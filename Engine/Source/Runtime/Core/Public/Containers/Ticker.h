#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include <mutex>

/** Called by a ticker with the frame's delta time; returns true to be called again after its delay, false to stop. */
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

/**
 * Calls delegates on the thread that ticks it, each once its delay has passed in the ticker's own time (the sum of
 * the deltas it was ticked with). The core ticker is ticked by the engine loop once a frame on the game thread, so
 * its delays run in engine time. Delegates may add and remove tickers, themselves included, while being called.
 */
class CORE_API FTicker
{
public:
	/** The ticker the engine loop ticks every frame. */
	static FTicker& GetCoreTicker();

	FTicker();
	~FTicker();
	FTicker(const FTicker&) = delete;
	FTicker& operator=(const FTicker&) = delete;

	/**
	 * Calls InDelegate once InDelay seconds have passed, then again every InDelay seconds (every tick for 0) while
	 * it returns true. The handle removes it; an unbound delegate is not added and gives an invalid handle.
	 */
	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);

	/** Removes every ticker added with the delegate behind Handle; one being called now is not called again. */
	void RemoveTicker(FDelegateHandle Handle);

	/** Advances the ticker's time by DeltaTime and calls each ticker that is due. */
	void Tick(float DeltaTime);

private:
	struct FElement
	{
		double FireTime;
		float DelayTime;
		FTickerDelegate Delegate;
		FDelegateHandle Handle;
	};

	bool WasRemovedDuringTick(FDelegateHandle Handle) const;

	mutable std::mutex Mutex;
	double CurrentTime = 0.0;
	TArray<FElement> Elements;
	/** Handles removed while a tick calls delegates, so due elements already taken out are skipped too. */
	TArray<FDelegateHandle> RemovedDuringTick;
	bool bInTick = false;
};
