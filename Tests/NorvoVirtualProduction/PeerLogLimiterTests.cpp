#include "CoreMinimal.h"
#include "NorvoPeerLogLimiter.h"
#include <gtest/gtest.h>

// The clock is the caller's, so the intervals here pass without waiting.
TEST(NorvoPeerLogLimiter, WritesOneLinePerSenderAndKindInEachIntervalAndCountsTheRest)
{
	FNorvoPeerLogLimiter Limiter(5.0);
	int32 Suppressed = -1;
	EXPECT_TRUE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("timecode"), 100.0, Suppressed));
	EXPECT_EQ(Suppressed, 0);
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		EXPECT_FALSE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("timecode"), 100.0 + Index * 0.004, Suppressed));
	}
	// Another kind, another sender: lines of their own.
	EXPECT_TRUE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("play"), 101.0, Suppressed));
	EXPECT_TRUE(Limiter.Allow(TEXT("10.0.0.3"), TEXT("timecode"), 101.0, Suppressed));
	EXPECT_EQ(Suppressed, 0);

	EXPECT_FALSE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("timecode"), 104.9, Suppressed));
	EXPECT_TRUE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("timecode"), 105.0, Suppressed));
	EXPECT_EQ(Suppressed, 1001) << "the lines held back since the last one written";
	EXPECT_TRUE(Limiter.Allow(TEXT("10.0.0.2"), TEXT("timecode"), 200.0, Suppressed));
	EXPECT_EQ(Suppressed, 0);
}

TEST(NorvoPeerLogLimiter, ManySendersNeverGrowTheTableWithoutBound)
{
	FNorvoPeerLogLimiter Limiter(5.0);
	int32 Suppressed = 0;
	int32 Written = 0;
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		Written += Limiter.Allow(FString::Printf(TEXT("sender %d"), Index), TEXT("timecode"), 10.0, Suppressed) ? 1 : 0;
	}
	EXPECT_EQ(Written, 1024) << "a flood from many senders is cut off too";
	// Once their interval is over, the senders known so far make room for new ones.
	EXPECT_TRUE(Limiter.Allow(TEXT("sender 6000"), TEXT("timecode"), 16.0, Suppressed));
}
