#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include <gtest/gtest.h>

namespace
{
	/** Counts its calls and asks to be called again while it has calls left. */
	struct FCounter
	{
		int32 Calls = 0;
		int32 CallsWanted = 1;
		float LastDelta = 0.f;

		FTickerDelegate MakeDelegate()
		{
			return FTickerDelegate::CreateLambda([this](float DeltaTime)
			{
				++Calls;
				LastDelta = DeltaTime;
				return Calls < CallsWanted;
			});
		}
	};
}

TEST(Ticker, CallsEachDelegateOnceItsDelayPassedInTickerTimeAndAgainWhileItAsks)
{
	FTicker Ticker;
	FCounter Once;
	FCounter Thrice;
	Thrice.CallsWanted = 3;
	FCounter EveryTick;
	EveryTick.CallsWanted = 1000;
	Ticker.AddTicker(Once.MakeDelegate(), 1.0f);
	Ticker.AddTicker(Thrice.MakeDelegate(), 0.5f);
	Ticker.AddTicker(EveryTick.MakeDelegate());

	Ticker.Tick(0.4f);
	EXPECT_EQ(Once.Calls, 0);
	EXPECT_EQ(Thrice.Calls, 0);
	EXPECT_EQ(EveryTick.Calls, 1);
	EXPECT_FLOAT_EQ(EveryTick.LastDelta, 0.4f);

	// 0.8 s: the half-second ticker is due; it comes back 0.5 s after this tick, not after its due time.
	Ticker.Tick(0.4f);
	EXPECT_EQ(Thrice.Calls, 1);
	Ticker.Tick(0.4f);
	EXPECT_EQ(Once.Calls, 1);
	EXPECT_EQ(Thrice.Calls, 1);
	Ticker.Tick(0.1f);
	EXPECT_EQ(Thrice.Calls, 2);

	// Done tickers are gone: however long the ticks, nobody is called again.
	Ticker.Tick(10.f);
	Ticker.Tick(10.f);
	EXPECT_EQ(Once.Calls, 1);
	EXPECT_EQ(Thrice.Calls, 3);
	EXPECT_EQ(EveryTick.Calls, 6);
}

TEST(Ticker, RemovedTickersAreNotCalledEvenWhenRemovedDuringTheTickThatWouldCallThem)
{
	FTicker Ticker;
	FCounter Removed;
	FCounter Victim;
	Victim.CallsWanted = 1000;
	FDelegateHandle VictimHandle;
	FDelegateHandle SelfHandle;
	int32 SelfCalls = 0;
	int32 AddedCalls = 0;

	const FDelegateHandle RemovedHandle = Ticker.AddTicker(Removed.MakeDelegate(), 1.0f);
	ASSERT_TRUE(RemovedHandle.IsValid());
	Ticker.RemoveTicker(RemovedHandle);

	// Due in the same tick as the victim and called first: removes the victim, removes itself, adds a ticker.
	SelfHandle = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float)
	{
		++SelfCalls;
		Ticker.RemoveTicker(VictimHandle);
		Ticker.RemoveTicker(SelfHandle);
		Ticker.AddTicker(FTickerDelegate::CreateLambda([&AddedCalls](float) { ++AddedCalls; return false; }));
		return true;
	}));
	VictimHandle = Ticker.AddTicker(Victim.MakeDelegate());

	Ticker.Tick(2.f);
	EXPECT_EQ(Removed.Calls, 0);
	EXPECT_EQ(SelfCalls, 1);
	EXPECT_EQ(Victim.Calls, 0) << "removed by a ticker called before it in the same tick";
	EXPECT_EQ(AddedCalls, 0) << "a ticker added during a tick waits for the next";

	Ticker.Tick(0.1f);
	EXPECT_EQ(SelfCalls, 1) << "it asked to be called again, but removed itself";
	EXPECT_EQ(AddedCalls, 1);
	EXPECT_FALSE(Ticker.AddTicker(FTickerDelegate(), 0.f).IsValid()) << "an unbound delegate is not added";
}
