/*
 * Checks how FMediaIOMode names itself from its height, scan and rate, both for modes in the
 * common display list and for modes outside it. It also checks the mode's validity, its equality
 * and its reflection data. MakeMode fills a mode field by field so that each case varies only what
 * it tests.
 */
#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"
#include "MediaIOCoreCommonDisplayMode.h"
#include <gtest/gtest.h>

namespace
{
	// Identifier defaults to 0, so modes built here compare equal unless a test passes a different
	// one.
	FMediaIOMode MakeMode(int32 Width, int32 Height, FFrameRate Rate, EMediaIOStandardType Standard, int32 Identifier = 0)
	{
		FMediaIOMode Mode;
		Mode.Resolution = FIntPoint(Width, Height);
		Mode.FrameRate = Rate;
		Mode.Standard = Standard;
		Mode.DeviceModeIdentifier = Identifier;
		return Mode;
	}
}

TEST(MediaIOMode, ModeNamesOfCommonAndUncommonModes)
{
	struct FCase
	{
		int32 Width;
		int32 Height;
		FFrameRate Rate;
		EMediaIOStandardType Standard;
		const TCHAR* Expected;
	};
	// Equal rates written differently, 25/1 and 25000/1000, must give the same name; interlaced
	// names give the field rate, twice the frame rate, so 25 frames become i50 and 30000/1001
	// becomes i59.94.
	const FCase Cases[] = {
		{1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Progressive, TEXT("1080p25")},
		{1920, 1080, FFrameRate(25000, 1000), EMediaIOStandardType::Progressive, TEXT("1080p25")},
		{1920, 1080, FFrameRate(30000, 1001), EMediaIOStandardType::Progressive, TEXT("1080p29.97")},
		{1920, 1080, FFrameRate(24000, 1001), EMediaIOStandardType::Progressive, TEXT("1080p23.98")},
		{1920, 1080, FFrameRate(60000, 1001), EMediaIOStandardType::Progressive, TEXT("1080p59.94")},
		{1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Interlaced, TEXT("1080i50")},
		{1920, 1080, FFrameRate(25000, 1000), EMediaIOStandardType::Interlaced, TEXT("1080i50")},
		{1920, 1080, FFrameRate(30000, 1001), EMediaIOStandardType::Interlaced, TEXT("1080i59.94")},
		{1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::ProgressiveSegmentedFrame, TEXT("1080psf25")},
		{3840, 2160, FFrameRate(25, 1), EMediaIOStandardType::Progressive, TEXT("2160p25")},
		{3840, 2160, FFrameRate(30000, 1001), EMediaIOStandardType::Progressive, TEXT("2160p29.97")},
		{1280, 720, FFrameRate(50, 1), EMediaIOStandardType::Progressive, TEXT("720p50")},
		// Outside the common list the same pattern is built from the height, the scan and the rate.
		{1000, 700, FFrameRate(25, 2), EMediaIOStandardType::Progressive, TEXT("700p12.5")},
		{2048, 1080, FFrameRate(120, 1), EMediaIOStandardType::Progressive, TEXT("1080p120")},
		{720, 576, FFrameRate(25, 1), EMediaIOStandardType::Interlaced, TEXT("576i50")},
	};
	for (const FCase& Case : Cases)
	{
		const FMediaIOMode Mode = MakeMode(Case.Width, Case.Height, Case.Rate, Case.Standard);
		EXPECT_EQ(Mode.GetModeName().ToString(), FString(Case.Expected)) << TCHAR_TO_UTF8(Case.Expected);
	}
	// 1080p50 is in the common list although no case uses it; the 700-line mode is not.
	EXPECT_TRUE(FMediaIOCommonDisplayModes::Contains(1920, 1080, FFrameRate(50, 1), EMediaIOStandardType::Progressive));
	EXPECT_FALSE(FMediaIOCommonDisplayModes::Contains(1000, 700, FFrameRate(25, 1), EMediaIOStandardType::Progressive));
}

TEST(MediaIOMode, ValidityEqualityAndReflection)
{
	FMediaIOMode Unset;
	EXPECT_FALSE(Unset.IsValid());
	EXPECT_EQ(Unset.GetModeName().ToString(), TEXT("<Invalid>"));
	// A zero-size mode is named <Invalid> even when its rate is valid.
	EXPECT_EQ(MakeMode(0, 0, FFrameRate(25, 1), EMediaIOStandardType::Progressive).GetModeName().ToString(), TEXT("<Invalid>"));

	const FMediaIOMode A = MakeMode(1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Progressive, 7);
	EXPECT_TRUE(A.IsValid());
	EXPECT_EQ(A, MakeMode(1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Progressive, 7));
	// The engine declares only ==.
	EXPECT_FALSE(A == MakeMode(1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Interlaced, 7));
	// Equality also compares DeviceModeIdentifier: modes that differ only in 7 against 8 are
	// unequal.
	EXPECT_FALSE(A == MakeMode(1920, 1080, FFrameRate(25, 1), EMediaIOStandardType::Progressive, 8));

	const UEnum* Standard = StaticEnum<EMediaIOStandardType>();
	ASSERT_NE(Standard, nullptr);
	// Pins the reflected enum's order, so inserting or reordering entries before value 2 fails
	// this check.
	EXPECT_EQ(Standard->GetNameStringByValue(2), TEXT("ProgressiveSegmentedFrame"));
	ASSERT_NE(FMediaIOMode::StaticStruct(), nullptr);
	// DeviceModeIdentifier must be a reflected property of the struct, not a plain member.
	EXPECT_NE(FMediaIOMode::StaticStruct()->FindPropertyByName(TEXT("DeviceModeIdentifier")), nullptr);
}
