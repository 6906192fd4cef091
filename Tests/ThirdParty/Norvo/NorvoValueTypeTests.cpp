/*
 * Checks the library's value types through their public members and through ValueTypeAccess, which
 * reaches their private state: strings filled within a capacity, strings that copy and assign as
 * values, lists that keep their own copies, frame rates sorted into drop-frame or not, and
 * timecodes that print and parse their fields. Each test builds its own values, so the tests need
 * no order.
 */
#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"
#include "NorvoTrackingAPI/ValueTypeAccess.h"
#include "NorvoVirtualProductionAPI/NorvoUtils.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

using norvo::detail::ValueTypeAccess;

TEST(NorvoUtilsTest, GetVersionFillsTheVersionTextWithinCapacity)
{
	norvo::NorvoString Version(256);
	ASSERT_TRUE(norvo::Utils::GetVersion(Version));
	EXPECT_STREQ(Version.c_str(), "2.4.0-standin");

	// A buffer of capacity 3 takes only the first three characters; GetVersion then returns false,
	// yet the cut text is still readable.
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
	// Capacity 5 with "abcdef" keeps "abcde" and reports false, and capacity 0 keeps nothing; an
	// empty or null text fills whole with length 0. The capacity stays as built whatever the text.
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
		EXPECT_EQ(ValueTypeAccess::fill(Buffer, Case.Text), Case.bWhole) << Case.Capacity << " " << (Case.Text ? Case.Text : "null");
		EXPECT_STREQ(Buffer.c_str(), Case.Expected);
		EXPECT_EQ(ValueTypeAccess::length(Buffer), std::string(Case.Expected).size());
		EXPECT_EQ(ValueTypeAccess::capacity(Buffer), Case.Capacity);
	}
}

TEST(NorvoStringTest, CopiesAndAssignmentsAreIndependentValues)
{
	norvo::NorvoString Original("first");
	norvo::NorvoString Copy(Original);
	// Assigning a longer text to Original must not reach Copy, which was built from it earlier.
	Original = "a much longer second text";
	EXPECT_STREQ(Copy.c_str(), "first");
	EXPECT_STREQ(Original.c_str(), "a much longer second text");

	Copy = Original;
	EXPECT_STREQ(Copy.c_str(), Original.c_str());
	// The new text points into Original's own storage (from its third character on), so the
	// assignment must read it before it frees the old text; the result is the whole tail.
	Original = Original.c_str() + 2;
	EXPECT_STREQ(Original.c_str(), "much longer second text");
	EXPECT_STREQ(Copy.c_str(), "a much longer second text");

	const norvo::NorvoString& Alias = Copy;
	// Self-assignment through a reference takes the this == &other branch of operator= and leaves
	// the text unchanged.
	Copy = Alias;
	EXPECT_STREQ(Copy.c_str(), "a much longer second text");

	// An answer buffer copied is a value like any other: it holds the text, however little it was given.
	const norvo::NorvoString Buffer(static_cast<size_t>(16));
	norvo::NorvoString BufferCopy(Buffer);
	EXPECT_STREQ(BufferCopy.c_str(), "");
	// The copy was built through c_str(), so it is a plain value and not a buffer of capacity 16;
	// the assignment keeps all 31 characters.
	BufferCopy = "grows past the buffer's sixteen";
	EXPECT_STREQ(BufferCopy.c_str(), "grows past the buffer's sixteen");

	// A null pointer counts as the empty text, whether built from or assigned.
	norvo::NorvoString FromNull(static_cast<const char*>(nullptr));
	EXPECT_STREQ(FromNull.c_str(), "");
	FromNull = static_cast<const char*>(nullptr);
	EXPECT_EQ(ValueTypeAccess::length(FromNull), 0u);
}

TEST(NorvoListTest, KeepsItsOwnCopiesInOrder)
{
	norvo::NorvoList List;
	{
		norvo::NorvoString Address("10.0.0.2");
		// add copies the text: changing Address afterwards and letting it leave scope leaves both
		// entries as they were added.
		List.add(Address);
		Address = "10.0.0.3";
		List.add(Address);
	}

	ASSERT_EQ(ValueTypeAccess::size(List), 2);
	EXPECT_STREQ(ValueTypeAccess::at(List, 0)->c_str(), "10.0.0.2");
	EXPECT_STREQ(ValueTypeAccess::at(List, 1)->c_str(), "10.0.0.3");
	// Indexes past the end or below zero give null, not an entry.
	EXPECT_EQ(ValueTypeAccess::at(List, 2), nullptr);
	EXPECT_EQ(ValueTypeAccess::at(List, -1), nullptr);
}

TEST(FrameRateTest, FractionalBroadcastRatesAreDropFrame)
{
	struct FCase
	{
		float Rate;
		bool bDropFrame;
		int FramesPerSecond;
	};
	// Each rate times 1000/1001 counts as drop-frame, written rounded (29.97) or as the fraction;
	// 29.5 does not, yet still rounds up to 30 frames per timecode second, and 0 gives 1, the
	// least allowed.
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
		EXPECT_FLOAT_EQ(ValueTypeAccess::rate(Rate), Case.Rate);
		// A timecode second holds the rate rounded up: its last frame reads, the next does not.
		char Last[32];
		char Beyond[32];
		// At 29.97 a timecode second holds 30 frames, so 00:00:00:29 reads and 00:00:00:30 is
		// refused.
		snprintf(Last, sizeof(Last), "00:00:00:%02d", Case.FramesPerSecond - 1);
		snprintf(Beyond, sizeof(Beyond), "00:00:00:%02d", Case.FramesPerSecond);
		norvo::Timecode Timecode(Rate);
		EXPECT_TRUE(Timecode.fromString(norvo::NorvoString(Last))) << Case.Rate;
		EXPECT_FALSE(Timecode.fromString(norvo::NorvoString(Beyond))) << Case.Rate;
	}
	// The default rate is 30 frames per second.
	EXPECT_FLOAT_EQ(ValueTypeAccess::rate(norvo::FrameRate()), 30.0f);
}

TEST(TimecodeTest, FieldsAndRateReadBack)
{
	const norvo::Timecode Timecode(10, 0, 59, 24, norvo::FrameRate(25.0f));
	EXPECT_EQ(Timecode.getHours(), 10);
	EXPECT_EQ(Timecode.getMinutes(), 0);
	EXPECT_EQ(Timecode.getSeconds(), 59);
	EXPECT_EQ(Timecode.getFrames(), 24);
	EXPECT_FLOAT_EQ(ValueTypeAccess::rate(Timecode.getRate()), 25.0f);
	EXPECT_EQ(ValueTypeAccess::toString(Timecode), "10:00:59:24");
	// A drop-frame rate prints ';' before the frames, any other rate ':'.
	EXPECT_EQ(ValueTypeAccess::toString(norvo::Timecode(1, 2, 3, 4, norvo::FrameRate(29.97f))), "01:02:03;04");
	EXPECT_EQ(ValueTypeAccess::toString(norvo::Timecode(norvo::FrameRate())), "00:00:00:00");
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
	// ';' is accepted at the non-drop rate 30 too. Each invalid case breaks one rule: frames equal
	// to the rate (25 at 25), minutes or seconds of 60, a one-digit hour, a '.' separator, a
	// trailing space, or the empty text.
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
		// Starting from 07:07:07:07 rather than zero lets a refused text be told apart from one
		// that wrote zeros.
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
			// A refused text must leave the timecode exactly as built, compared through its
			// printed form.
			EXPECT_EQ(ValueTypeAccess::toString(Timecode), ValueTypeAccess::toString(norvo::Timecode(7, 7, 7, 7, norvo::FrameRate(Case.Rate)))) << Case.Text;
		}
	}
}
