#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"
#include "NorvoVirtualProductionAPI/NorvoUtils.h"

#include <gtest/gtest.h>

#include <string>

TEST(NorvoUtilsTest, GetVersionFillsTheVersionTextWithinCapacity)
{
	norvo::NorvoString Version(256);
	ASSERT_TRUE(norvo::Utils::GetVersion(Version));
	EXPECT_STREQ(Version.c_str(), "2.4.0-standin");

	norvo::NorvoString Short(3);
	EXPECT_FALSE(norvo::Utils::GetVersion(Short));
	EXPECT_STREQ(Short.c_str(), "2.4");
}

TEST(NorvoStringTest, FillKeepsWithinCapacityAndReportsCuts)
{
	struct FCase
	{
		size_t Capacity;
		const char* Text;
		const char* Expected;
		bool bWhole;
	};
	const FCase Cases[] = {
		{5, "abc", "abc", true},
		{5, "abcde", "abcde", true},
		{5, "abcdef", "abcde", false},
		{0, "x", "", false},
		{4, "", "", true},
		{4, nullptr, "", true},
	};
	for (const FCase& Case : Cases)
	{
		norvo::NorvoString Buffer(Case.Capacity);
		EXPECT_EQ(Buffer.fill(Case.Text), Case.bWhole) << Case.Capacity << " " << (Case.Text ? Case.Text : "null");
		EXPECT_STREQ(Buffer.c_str(), Case.Expected);
		EXPECT_EQ(Buffer.length(), std::string(Case.Expected).size());
		EXPECT_EQ(Buffer.capacity(), Case.Capacity);
	}
}

TEST(NorvoStringTest, CopiesAndAssignmentsAreIndependentValues)
{
	norvo::NorvoString Original("first");
	norvo::NorvoString Copy(Original);
	Original = "a much longer second text";
	EXPECT_STREQ(Copy.c_str(), "first");
	EXPECT_STREQ(Original.c_str(), "a much longer second text");

	Copy = Original;
	EXPECT_TRUE(Copy == Original);
	Original.assign(Original.c_str() + 2);
	EXPECT_STREQ(Original.c_str(), "much longer second text");
	EXPECT_STREQ(Copy.c_str(), "a much longer second text");

	const norvo::NorvoString& Alias = Copy;
	Copy = Alias;
	EXPECT_STREQ(Copy.c_str(), "a much longer second text");

	norvo::NorvoString Empty;
	EXPECT_STREQ(Empty.c_str(), "");
	EXPECT_TRUE(Empty.empty());
	norvo::NorvoString FromNull(static_cast<const char*>(nullptr));
	EXPECT_STREQ(FromNull.c_str(), "");
}

TEST(NorvoListTest, KeepsOrderAndAnswersOutOfRangeWithEmptyText)
{
	norvo::NorvoList List;
	List.add("10.0.0.2");
	List.add(norvo::NorvoString("10.0.0.3"));
	norvo::NorvoList Copy(List);
	List.clear();

	ASSERT_EQ(Copy.size(), 2);
	EXPECT_STREQ(Copy.at(0).c_str(), "10.0.0.2");
	EXPECT_STREQ(Copy.at(1).c_str(), "10.0.0.3");
	EXPECT_STREQ(Copy.at(2).c_str(), "");
	EXPECT_STREQ(Copy.at(-1).c_str(), "");
	EXPECT_EQ(List.size(), 0);
}

TEST(FrameRateTest, FractionalBroadcastRatesAreDropFrame)
{
	struct FCase
	{
		float Rate;
		bool bDropFrame;
		int FramesPerSecond;
	};
	const FCase Cases[] = {
		{23.976f, true, 24},
		{24000.0f / 1001.0f, true, 24},
		{29.97f, true, 30},
		{30000.0f / 1001.0f, true, 30},
		{59.94f, true, 60},
		{24.0f, false, 24},
		{25.0f, false, 25},
		{30.0f, false, 30},
		{50.0f, false, 50},
		{60.0f, false, 60},
		{29.5f, false, 30},
		{0.0f, false, 1},
	};
	for (const FCase& Case : Cases)
	{
		const norvo::FrameRate Rate(Case.Rate);
		EXPECT_EQ(Rate.isDropFrame(), Case.bDropFrame) << Case.Rate;
		EXPECT_EQ(Rate.getFramesPerTimecodeSecond(), Case.FramesPerSecond) << Case.Rate;
		EXPECT_FLOAT_EQ(Rate.getRate(), Case.Rate);
	}
	EXPECT_FLOAT_EQ(norvo::FrameRate().getRate(), 30.0f);
}

TEST(TimecodeTest, FieldsAndRateReadBack)
{
	const norvo::Timecode Timecode(10, 0, 59, 24, norvo::FrameRate(25.0f));
	EXPECT_EQ(Timecode.getHours(), 10);
	EXPECT_EQ(Timecode.getMinutes(), 0);
	EXPECT_EQ(Timecode.getSeconds(), 59);
	EXPECT_EQ(Timecode.getFrames(), 24);
	EXPECT_FLOAT_EQ(Timecode.getRate().getRate(), 25.0f);
	EXPECT_STREQ(Timecode.toString().c_str(), "10:00:59:24");
	EXPECT_STREQ(norvo::Timecode(1, 2, 3, 4, norvo::FrameRate(29.97f)).toString().c_str(), "01:02:03;04");
}

TEST(TimecodeTest, FromStringReadsValidTextsAndLeavesInvalidOnesAlone)
{
	struct FCase
	{
		const char* Text;
		float Rate;
		bool bValid;
		int Hours, Minutes, Seconds, Frames;
	};
	const FCase Cases[] = {
		{"10:20:30:12", 25.0f, true, 10, 20, 30, 12},
		{"01:02:03;04", 29.97f, true, 1, 2, 3, 4},
		{"01:02:03;29", 30.0f, true, 1, 2, 3, 29},
		{"00:00:00:25", 25.0f, false, 0, 0, 0, 0},
		{"00:60:00:00", 25.0f, false, 0, 0, 0, 0},
		{"00:00:60:00", 25.0f, false, 0, 0, 0, 0},
		{"1:02:03:04", 25.0f, false, 0, 0, 0, 0},
		{"01:02:03.04", 25.0f, false, 0, 0, 0, 0},
		{"01:02:03:04 ", 25.0f, false, 0, 0, 0, 0},
		{"", 25.0f, false, 0, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		norvo::Timecode Timecode(7, 7, 7, 7, norvo::FrameRate(Case.Rate));
		EXPECT_EQ(Timecode.fromString(norvo::NorvoString(Case.Text)), Case.bValid) << Case.Text;
		if (Case.bValid)
		{
			EXPECT_EQ(Timecode.getHours(), Case.Hours) << Case.Text;
			EXPECT_EQ(Timecode.getMinutes(), Case.Minutes) << Case.Text;
			EXPECT_EQ(Timecode.getSeconds(), Case.Seconds) << Case.Text;
			EXPECT_EQ(Timecode.getFrames(), Case.Frames) << Case.Text;
		}
		else
		{
			EXPECT_TRUE(Timecode == norvo::Timecode(7, 7, 7, 7, norvo::FrameRate(Case.Rate))) << Case.Text;
		}
	}
	EXPECT_FALSE(norvo::Timecode().fromString(static_cast<const char*>(nullptr)));
}
