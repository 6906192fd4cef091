#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace
{
	/** Sets the frame counter for a test and puts the old value back. */
	struct FScopedFrameCounter
	{
		explicit FScopedFrameCounter(uint64 Frame)
			: Saved(GFrameCounter)
		{
			GFrameCounter = Frame;
		}
		~FScopedFrameCounter()
		{
			GFrameCounter = Saved;
		}
		uint64 Saved;
	};

	std::string Format(ELogVerbosity::Type Verbosity, const TCHAR* Category, ELogTimes::Type LogTime)
	{
		return TCHAR_TO_UTF8(*FOutputDeviceHelper::FormatLogLine(Verbosity, Category ? FName(Category) : FName(NAME_None), TEXT("text"), LogTime));
	}
}

TEST(LogFormat, LinesNameCategoryAndVerbosityButNotLogVerbosity)
{
	struct FCase
	{
		ELogVerbosity::Type Verbosity;
		const TCHAR* Category;
		const char* Expected;
	};
	const FCase Cases[] = {
		{ELogVerbosity::Log, TEXT("LogTemp"), "LogTemp: text"},
		{ELogVerbosity::Display, TEXT("LogTemp"), "LogTemp: Display: text"},
		{ELogVerbosity::Warning, TEXT("LogTemp"), "LogTemp: Warning: text"},
		{ELogVerbosity::Error, TEXT("LogTemp"), "LogTemp: Error: text"},
		{ELogVerbosity::Verbose, TEXT("LogTemp"), "LogTemp: Verbose: text"},
		{ELogVerbosity::Log, nullptr, "text"},
		{ELogVerbosity::Warning, nullptr, "Warning: text"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Format(Case.Verbosity, Case.Category, ELogTimes::None), Case.Expected);
	}
}

TEST(LogFormat, TimedLinesStartWithTheTimeAndTheFrameModuloAThousandRightAligned)
{
	const std::string Stamp = R"(\[\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}:\d{3}\])";
	struct FCase
	{
		uint64 Frame;
		const char* FrameField;
	};
	const FCase Cases[] = {{0, R"(\[  0\])"}, {7, R"(\[  7\])"}, {42, R"(\[ 42\])"}, {999, R"(\[999\])"}, {1000, R"(\[  0\])"}, {123456, R"(\[456\])"}};
	for (const FCase& Case : Cases)
	{
		FScopedFrameCounter Frame(Case.Frame);
		const std::string Line = Format(ELogVerbosity::Warning, TEXT("LogTemp"), ELogTimes::UTC);
		EXPECT_TRUE(std::regex_match(Line, std::regex(Stamp + Case.FrameField + "LogTemp: Warning: text"))) << Line;
	}

	// The stamp is the time of writing, in UTC: the line's minute is the minute now (or the one before, at a turn).
	FScopedFrameCounter Frame(3);
	const FDateTime Before = FDateTime::UtcNow();
	const std::string Line = Format(ELogVerbosity::Log, TEXT("LogTemp"), ELogTimes::UTC);
	const FDateTime After = FDateTime::UtcNow();
	const std::string Written = Line.substr(1, 16);
	EXPECT_TRUE(Written == TCHAR_TO_UTF8(*Before.ToString(TEXT("%Y.%m.%d-%H.%M"))) || Written == TCHAR_TO_UTF8(*After.ToString(TEXT("%Y.%m.%d-%H.%M")))) << Line;
	EXPECT_TRUE(std::regex_match(Line, std::regex(Stamp + R"(\[  3\]LogTemp: text)"))) << Line;
	EXPECT_TRUE(std::regex_match(Format(ELogVerbosity::Log, TEXT("LogTemp"), ELogTimes::SinceGStartTime), std::regex(R"(\[\d{4,}\.\d{2}\]\[  3\]LogTemp: text)")));
}
