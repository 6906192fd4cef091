#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include "Misc/FrameRate.h"
#include "Misc/Guid.h"
#include "Misc/QualifiedFrameTime.h"
#include "Misc/Timecode.h"
#include "Misc/Timespan.h"
#include <gtest/gtest.h>

namespace
{
	const FFrameRate Rate24(24, 1);
	const FFrameRate Rate25(25, 1);
	const FFrameRate Rate2997(30000, 1001);
	const FFrameRate Rate30(30, 1);
	const FFrameRate Rate50(50, 1);
	const FFrameRate Rate5994(60000, 1001);
	const FFrameRate Rate60(60, 1);
}

TEST(TimeTimecode, FrameNumbersAndTimecodeTextBothWays)
{
	struct FCase
	{
		FFrameRate Rate;
		bool bDropFrame;
		int32 Frame;
		FTimecode Fields;
		const TCHAR* Text;
	};
	const FCase Cases[] = {
		{Rate24, false, 0, FTimecode(0, 0, 0, 0, false), TEXT("00:00:00:00")},
		{Rate24, false, 23, FTimecode(0, 0, 0, 23, false), TEXT("00:00:00:23")},
		{Rate24, false, 24, FTimecode(0, 0, 1, 0, false), TEXT("00:00:01:00")},
		{Rate24, false, 86399, FTimecode(0, 59, 59, 23, false), TEXT("00:59:59:23")},
		{Rate24, false, 86400, FTimecode(1, 0, 0, 0, false), TEXT("01:00:00:00")},
		{Rate25, false, 1499, FTimecode(0, 0, 59, 24, false), TEXT("00:00:59:24")},
		{Rate25, false, 1500, FTimecode(0, 1, 0, 0, false), TEXT("00:01:00:00")},
		{Rate25, false, 90000 * 25 + 37, FTimecode(25, 0, 1, 12, false), TEXT("25:00:01:12")},
		{FFrameRate(25000, 1000), false, 1500, FTimecode(0, 1, 0, 0, false), TEXT("00:01:00:00")},
		// 29.97 drop-frame: labels ;00 and ;01 are skipped at each minute but every tenth.
		{Rate2997, true, 0, FTimecode(0, 0, 0, 0, true), TEXT("00:00:00;00")},
		{Rate2997, true, 1799, FTimecode(0, 0, 59, 29, true), TEXT("00:00:59;29")},
		{Rate2997, true, 1800, FTimecode(0, 1, 0, 2, true), TEXT("00:01:00;02")},
		{Rate2997, true, 1801, FTimecode(0, 1, 0, 3, true), TEXT("00:01:00;03")},
		{Rate2997, true, 3597, FTimecode(0, 1, 59, 29, true), TEXT("00:01:59;29")},
		{Rate2997, true, 3598, FTimecode(0, 2, 0, 2, true), TEXT("00:02:00;02")},
		{Rate2997, true, 17981, FTimecode(0, 9, 59, 29, true), TEXT("00:09:59;29")},
		{Rate2997, true, 17982, FTimecode(0, 10, 0, 0, true), TEXT("00:10:00;00")},
		{Rate2997, true, 17983, FTimecode(0, 10, 0, 1, true), TEXT("00:10:00;01")},
		{Rate2997, true, 19781, FTimecode(0, 10, 59, 29, true), TEXT("00:10:59;29")},
		{Rate2997, true, 19782, FTimecode(0, 11, 0, 2, true), TEXT("00:11:00;02")},
		{Rate2997, true, 107892, FTimecode(1, 0, 0, 0, true), TEXT("01:00:00;00")},
		// The same rate without drop-frame counts 30 labels a second.
		{Rate2997, false, 1800, FTimecode(0, 1, 0, 0, false), TEXT("00:01:00:00")},
		{Rate30, false, 1800, FTimecode(0, 1, 0, 0, false), TEXT("00:01:00:00")},
		{Rate30, false, 107999, FTimecode(0, 59, 59, 29, false), TEXT("00:59:59:29")},
		{Rate50, false, 2999, FTimecode(0, 0, 59, 49, false), TEXT("00:00:59:49")},
		{Rate50, false, 180000, FTimecode(1, 0, 0, 0, false), TEXT("01:00:00:00")},
		// 59.94 drop-frame skips four labels.
		{Rate5994, true, 3599, FTimecode(0, 0, 59, 59, true), TEXT("00:00:59;59")},
		{Rate5994, true, 3600, FTimecode(0, 1, 0, 4, true), TEXT("00:01:00;04")},
		{Rate5994, true, 35963, FTimecode(0, 9, 59, 59, true), TEXT("00:09:59;59")},
		{Rate5994, true, 35964, FTimecode(0, 10, 0, 0, true), TEXT("00:10:00;00")},
		{Rate5994, true, 215784, FTimecode(1, 0, 0, 0, true), TEXT("01:00:00;00")},
		{Rate60, false, 3600, FTimecode(0, 1, 0, 0, false), TEXT("00:01:00:00")},
		// Negative frames: negative fields, printed as "- " and the absolute fields.
		{Rate25, false, -1, FTimecode(0, 0, 0, -1, false), TEXT("- 00:00:00:01")},
		{Rate25, false, -1526, FTimecode(0, -1, -1, -1, false), TEXT("- 00:01:01:01")},
		{Rate2997, true, -1800, FTimecode(0, -1, 0, -2, true), TEXT("- 00:01:00;02")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		const FTimecode FromFrame = FTimecode::FromFrameNumber(FFrameNumber(Case.Frame), Case.Rate, Case.bDropFrame);
		EXPECT_EQ(FromFrame, Case.Fields) << TCHAR_TO_UTF8(*FromFrame.ToString());
		EXPECT_EQ(FromFrame.ToString(), Case.Text);
		EXPECT_EQ(Case.Fields.ToFrameNumber(Case.Rate).Value, Case.Frame);
	}
}

TEST(TimeTimecode, SignRuleAndOverflowingFields)
{
	EXPECT_EQ(FTimecode(1, 2, 3, 4, false).ToString(true), TEXT("+ 01:02:03:04"));
	EXPECT_EQ(FTimecode(1, 2, 3, 4, true).ToString(true), TEXT("+ 01:02:03;04"));
	EXPECT_EQ(FTimecode(0, 0, 0, 0, false).ToString(true), TEXT("+ 00:00:00:00"));
	EXPECT_EQ(FTimecode(0, 0, -5, 3, false).ToString(), TEXT("- 00:00:05:03"));
	EXPECT_EQ(FTimecode(0, 0, -5, 3, false).ToString(true), TEXT("- 00:00:05:03"));
	EXPECT_EQ(FTimecode(-10, 0, 0, 0, false).ToString(), TEXT("- 10:00:00:00"));

	// Fields past their range carry into the next one.
	EXPECT_EQ(FTimecode(0, 0, 61, 30, false).ToFrameNumber(Rate25).Value, 62 * 25 + 5);
	EXPECT_EQ(FTimecode(0, 59, 60, 0, false).ToFrameNumber(Rate25).Value, 3600 * 25);

	EXPECT_NE(FTimecode(0, 0, 1, 0, false), FTimecode(0, 0, 1, 0, true));
	EXPECT_EQ(GetTypeHash(FTimecode(1, 2, 3, 4, false)), GetTypeHash(FTimecode(1, 2, 3, 4, false)));
}

TEST(TimeTimecode, DropFrameRoundTripsEveryFrame)
{
	struct FSweep
	{
		FFrameRate Rate;
		int32 LabelsPerSecond;
		int32 DroppedLabels;
	};
	const FSweep Sweeps[] = {{Rate2997, 30, 2}, {Rate5994, 60, 4}};
	for (const FSweep& Sweep : Sweeps)
	{
		int32 Failures = 0;
		FString FirstFailure;
		FTimecode Previous;
		for (int32 Frame = -2000; Frame <= 200000 && Failures < 5; ++Frame)
		{
			const FTimecode Timecode = FTimecode::FromFrameNumber(Frame, Sweep.Rate, true);
			const int32 Back = Timecode.ToFrameNumber(Sweep.Rate).Value;
			const bool bLabelInRange = FMath::Abs(Timecode.Frames) < Sweep.LabelsPerSecond && FMath::Abs(Timecode.Seconds) < 60 && FMath::Abs(Timecode.Minutes) < 60;
			const bool bDroppedLabel = Timecode.Seconds == 0 && Timecode.Minutes % 10 != 0 && FMath::Abs(Timecode.Frames) < Sweep.DroppedLabels;
			// Going forward one frame moves the label forward by one, or by the dropped labels plus one.
			bool bStepOk = true;
			if (Frame > 0)
			{
				const int32 PreviousLabel = ((Previous.Hours * 60 + Previous.Minutes) * 60 + Previous.Seconds) * Sweep.LabelsPerSecond + Previous.Frames;
				const int32 Label = ((Timecode.Hours * 60 + Timecode.Minutes) * 60 + Timecode.Seconds) * Sweep.LabelsPerSecond + Timecode.Frames;
				bStepOk = (Label - PreviousLabel == 1) || (Label - PreviousLabel == 1 + Sweep.DroppedLabels && Timecode.Seconds == 0 && Timecode.Frames == Sweep.DroppedLabels);
			}
			if (Back != Frame || !bLabelInRange || bDroppedLabel || !bStepOk || !Timecode.bDropFrameFormat)
			{
				if (Failures++ == 0)
				{
					FirstFailure = FString::Printf(TEXT("frame %d -> %s -> %d"), Frame, *Timecode.ToString(), Back);
				}
			}
			Previous = Timecode;
		}
		EXPECT_EQ(Failures, 0) << Sweep.LabelsPerSecond << " labels a second, first failure: " << TCHAR_TO_UTF8(*FirstFailure);
	}
}

TEST(TimeTimecode, DefaultDropFormatFollowsTheConsoleVariable)
{
	EXPECT_TRUE(FTimecode::IsDropFormatTimecodeSupported(Rate2997));
	EXPECT_TRUE(FTimecode::IsDropFormatTimecodeSupported(Rate5994));
	EXPECT_FALSE(FTimecode::IsDropFormatTimecodeSupported(FFrameRate(24000, 1001)));
	EXPECT_FALSE(FTimecode::IsDropFormatTimecodeSupported(Rate30));
	EXPECT_FALSE(FTimecode::IsDropFormatTimecodeSupported(FFrameRate(2997, 100)));
	EXPECT_FALSE(FTimecode::IsDropFormatTimecodeSupported(FFrameRate(30000, 0)));

	ASSERT_TRUE(FTimecode::UseDropFormatTimecodeByDefaultWhenSupported());
	EXPECT_EQ(FTimecode::FromFrameNumber(1800, Rate2997).ToString(), TEXT("00:01:00;02"));
	EXPECT_EQ(FTimecode::FromFrameNumber(1500, Rate25).ToString(), TEXT("00:01:00:00"));
	EXPECT_EQ(FQualifiedFrameTime(FFrameTime(1800, 0.5f), Rate2997).ToTimecode().ToString(), TEXT("00:01:00;02"));

	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("timecode.UseDropFormatTimecodeByDefaultWhenSupported"));
	ASSERT_NE(Variable, nullptr);
	Variable->Set(0);
	EXPECT_FALSE(FTimecode::UseDropFormatTimecodeByDefaultWhenSupported());
	EXPECT_EQ(FTimecode::FromFrameNumber(1800, Rate2997).ToString(), TEXT("00:01:00:00"));
	EXPECT_FALSE(FTimecode::UseDropFormatTimecode(Rate2997));
	Variable->Set(1);
	EXPECT_TRUE(FTimecode::UseDropFormatTimecode(Rate2997));
}

TEST(TimeTimecode, SecondsAndTimespans)
{
	EXPECT_EQ(FTimecode(61.5, Rate25, false, false).ToString(), TEXT("00:01:01:12"));
	EXPECT_EQ(FTimecode(25 * 3600.0 + 1.0, Rate25, false, true).ToString(), TEXT("01:00:01:00"));
	EXPECT_EQ(FTimecode(60.1, Rate2997, true).ToString(), TEXT("00:01:00;03"));
	EXPECT_EQ(FTimecode::FromTimespan(FTimespan(0, 1, 1), Rate24, false, false).ToString(), TEXT("00:01:01:00"));
	EXPECT_NEAR(FTimecode(0, 1, 0, 2, true).ToTimespan(Rate2997).GetTotalSeconds(), 1800 * 1.001 / 30.0, 1e-6);
	EXPECT_EQ(FTimecode(0, 0, 2, 12, false).ToTimespan(Rate25), FTimespan::FromMilliseconds(2480));
}

TEST(TimeFrameRate, DecimalIntervalPrettyTextAndEquality)
{
	EXPECT_EQ(FFrameRate(), FFrameRate(60000, 1));
	EXPECT_DOUBLE_EQ(Rate2997.AsDecimal(), 30000.0 / 1001.0);
	EXPECT_DOUBLE_EQ(Rate2997.AsInterval(), 1001.0 / 30000.0);
	EXPECT_DOUBLE_EQ(Rate25.AsInterval(), 0.04);
	EXPECT_NE(Rate25, FFrameRate(25000, 1000));
	EXPECT_TRUE(FFrameRate(0, 0).IsValid() == false);

	struct FPrettyCase
	{
		FFrameRate Rate;
		const TCHAR* Text;
	};
	const FPrettyCase PrettyCases[] = {
		{Rate24, TEXT("24 fps")},
		{Rate25, TEXT("25 fps")},
		{FFrameRate(25000, 1000), TEXT("25 fps")},
		{Rate2997, TEXT("29.97 fps")},
		{Rate5994, TEXT("59.94 fps")},
		{FFrameRate(24000, 1001), TEXT("23.976 fps")},
		{Rate50, TEXT("50 fps")},
		{FFrameRate(), TEXT("60,000 fps")},
	};
	for (const FPrettyCase& Case : PrettyCases)
	{
		EXPECT_EQ(Case.Rate.ToPrettyText().ToString(), Case.Text);
	}

	EXPECT_TRUE(FFrameRate(48, 1).IsMultipleOf(Rate24));
	EXPECT_FALSE(Rate24.IsMultipleOf(FFrameRate(48, 1)));
	EXPECT_TRUE(Rate24.IsFactorOf(FFrameRate(48, 1)));
	EXPECT_TRUE(FFrameRate().IsMultipleOf(Rate2997));
	EXPECT_FALSE(Rate25.IsMultipleOf(Rate2997));
	EXPECT_TRUE(FFrameRate(60000, 1).IsMultipleOf(Rate24));

	EXPECT_NEAR(Rate2997.AsSeconds(FFrameTime(30000)), 1001.0, 1e-9);
	EXPECT_NEAR(Rate2997.AsSeconds(FFrameTime(FFrameNumber(1), 0.5f)), 1.5 * 1001.0 / 30000.0, 1e-12);
	EXPECT_EQ(Rate2997.AsFrameNumber(1.0).Value, 29);
	EXPECT_EQ(Rate24.AsFrameTime(0.5), FFrameTime(12));
	EXPECT_EQ((1.0 * Rate25), FFrameTime(25));
	EXPECT_DOUBLE_EQ(FFrameNumber(50) / Rate25, 2.0);
}

TEST(TimeFrameRate, TransformSnapAndParse)
{
	struct FTransformCase
	{
		FFrameTime Source;
		FFrameRate From;
		FFrameRate To;
		int32 ExpectedFrame;
		float ExpectedSubFrame;
	};
	const FTransformCase Cases[] = {
		{FFrameTime(1001), Rate2997, Rate5994, 2002, 0.f},
		{FFrameTime(25), Rate25, Rate24, 24, 0.f},
		{FFrameTime(1), Rate24, FFrameRate(), 2500, 0.f},
		{FFrameTime(1), Rate60, Rate24, 0, 0.4f},
		{FFrameTime(-1), Rate60, Rate24, -1, 0.6f},
		{FFrameTime(FFrameNumber(3), 0.5f), Rate24, Rate60, 8, 0.75f},
		{FFrameTime(30000), Rate2997, Rate25, 25025, 0.f},
	};
	for (const FTransformCase& Case : Cases)
	{
		const FFrameTime Result = FFrameRate::TransformTime(Case.Source, Case.From, Case.To);
		EXPECT_EQ(Result.GetFrame().Value, Case.ExpectedFrame);
		EXPECT_NEAR(Result.GetSubFrame(), Case.ExpectedSubFrame, 1e-4f);
	}
	EXPECT_EQ(FFrameRate::Snap(FFrameTime(1300), FFrameRate(), Rate24), FFrameTime(2500));
	EXPECT_EQ(FFrameRate::Snap(FFrameTime(1200), FFrameRate(), Rate24), FFrameTime(0));

	struct FParseCase
	{
		const TCHAR* Text;
		bool bValid;
		FFrameRate Expected;
	};
	const FParseCase ParseCases[] = {
		{TEXT("30000/1001"), true, Rate2997},
		{TEXT("29.97fps"), true, Rate2997},
		{TEXT("59.94 fps"), true, Rate5994},
		{TEXT("25 fps"), true, Rate25},
		{TEXT("24"), true, Rate24},
		{TEXT("0.04s"), true, Rate25},
		{TEXT("abc"), false, FFrameRate()},
		{TEXT("25/0"), false, FFrameRate()},
		{TEXT("-25fps"), false, FFrameRate()},
	};
	for (const FParseCase& Case : ParseCases)
	{
		const TOptional<FFrameRate> Parsed = ParseFrameRate(Case.Text);
		EXPECT_EQ(Parsed.IsSet(), Case.bValid) << TCHAR_TO_UTF8(Case.Text);
		if (Parsed.IsSet() && Case.bValid)
		{
			EXPECT_EQ(Parsed.GetValue(), Case.Expected) << TCHAR_TO_UTF8(Case.Text);
		}
	}
}

TEST(TimeFrameTime, SubFramesStayPositiveThroughArithmetic)
{
	const FFrameTime Negative = FFrameTime::FromDecimal(-1.25);
	EXPECT_EQ(Negative.GetFrame().Value, -2);
	EXPECT_FLOAT_EQ(Negative.GetSubFrame(), 0.75f);
	EXPECT_DOUBLE_EQ(Negative.AsDecimal(), -1.25);
	EXPECT_EQ(Negative.FloorToFrame().Value, -2);
	EXPECT_EQ(Negative.CeilToFrame().Value, -1);
	EXPECT_EQ(Negative.RoundToFrame().Value, -1);
	EXPECT_EQ(FFrameTime(FFrameNumber(3), 0.5f).RoundToFrame().Value, 4);
	EXPECT_EQ(FFrameTime(5).CeilToFrame().Value, 5);

	const FFrameTime A(FFrameNumber(10), 0.75f);
	const FFrameTime B(FFrameNumber(2), 0.5f);
	EXPECT_EQ(A + B, FFrameTime(FFrameNumber(13), 0.25f));
	EXPECT_EQ(B - A, FFrameTime(FFrameNumber(-9), 0.75f));
	EXPECT_EQ(-A, FFrameTime(FFrameNumber(-11), 0.25f));
	EXPECT_LT(B, A);
	EXPECT_LT(FFrameTime(FFrameNumber(2), 0.25f), B);
	EXPECT_LT(FFrameTime::FromDecimal(0.9999999999).GetSubFrame(), 1.f);

	FFrameNumber Frame(7);
	Frame += 3;
	EXPECT_EQ(Frame, FFrameNumber(10));
	EXPECT_EQ((Frame * 0.25f).Value, 2);
	EXPECT_EQ((-Frame).Value, -10);

	const FQualifiedFrameTime Qualified(FFrameTime(FFrameNumber(50), 0.5f), Rate25);
	EXPECT_DOUBLE_EQ(Qualified.AsSeconds(), 2.02);
	EXPECT_EQ(Qualified.ConvertTo(Rate50), FFrameTime(101));
	EXPECT_EQ(FQualifiedFrameTime(FTimecode(0, 1, 0, 2, true), Rate2997).Time, FFrameTime(1800));
	EXPECT_EQ(FQualifiedFrameTime().Rate, FFrameRate());
}

TEST(TimeApp, TimecodeAndItsRateFollowTheCurrentFrameTime)
{
	EXPECT_FALSE(FApp::GetCurrentFrameTime().IsSet());
	EXPECT_EQ(FApp::GetTimecode(), FTimecode());
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), FFrameRate());

	// Both are read from the frame time, so each change of it shows at once.
	const FQualifiedFrameTime FrameTime(FTimecode(10, 20, 30, 12, false), Rate25);
	FApp::SetCurrentFrameTime(FrameTime);
	ASSERT_TRUE(FApp::GetCurrentFrameTime().IsSet());
	EXPECT_EQ(FApp::GetCurrentFrameTime().GetValue(), FrameTime);
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(10, 20, 30, 12, false));
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), Rate25);

	FApp::SetCurrentFrameTime(FQualifiedFrameTime(FFrameTime(FFrameNumber(25 * 3600 + 1), 0.75f), Rate25));
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(1, 0, 0, 1, false)) << "a part frame counts as the frame it is in";

	// A drop-frame rate gives a drop-frame timecode.
	FApp::SetCurrentFrameTime(FQualifiedFrameTime(FFrameTime(FFrameNumber(1800)), Rate2997));
	EXPECT_EQ(FApp::GetTimecode(), FTimecode(0, 1, 0, 2, true));
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), Rate2997);

	// The engine's older call sets the frame time too.
	PRAGMA_DISABLE_DEPRECATION_WARNINGS
	FApp::SetTimecodeAndFrameRate(FTimecode(0, 0, 2, 0, false), Rate24);
	PRAGMA_ENABLE_DEPRECATION_WARNINGS
	ASSERT_TRUE(FApp::GetCurrentFrameTime().IsSet());
	EXPECT_EQ(FApp::GetCurrentFrameTime()->Time, FFrameTime(FFrameNumber(48)));
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), Rate24);

	FApp::InvalidateCurrentFrameTime();
	EXPECT_FALSE(FApp::GetCurrentFrameTime().IsSet());
	EXPECT_EQ(FApp::GetTimecode(), FTimecode());
	EXPECT_EQ(FApp::GetTimecodeFrameRate(), FFrameRate());

	FApp::SetCurrentTime(12.5);
	FApp::UpdateLastTime();
	FApp::SetCurrentTime(12.54);
	FApp::SetDeltaTime(0.04);
	EXPECT_DOUBLE_EQ(FApp::GetLastTime(), 12.5);
	EXPECT_DOUBLE_EQ(FApp::GetCurrentTime(), 12.54);
	EXPECT_DOUBLE_EQ(FApp::GetDeltaTime(), 0.04);
	FApp::SetUseFixedTimeStep(true);
	FApp::SetFixedDeltaTime(1.0 / 25.0);
	EXPECT_TRUE(FApp::UseFixedTimeStep());
	EXPECT_DOUBLE_EQ(FApp::GetFixedDeltaTime(), 0.04);
}

TEST(TimeApp, ProjectNameAndKindOfProcess)
{
	EXPECT_FALSE(FApp::HasProjectName());
	FApp::SetProjectName(TEXT("Stage"));
	EXPECT_EQ(FString(FApp::GetProjectName()), TEXT("Stage"));
	EXPECT_TRUE(FApp::HasProjectName());
	FApp::SetProjectName(TEXT("None"));
	EXPECT_FALSE(FApp::HasProjectName());

	GIsEditor = true;
	SetRunningGame(false);
	EXPECT_FALSE(FApp::IsGame());
	SetRunningGame(true);
	EXPECT_TRUE(FApp::IsGame());
	GIsEditor = false;
	SetRunningGame(false);
	EXPECT_TRUE(FApp::IsGame());

	EXPECT_TRUE(FApp::GetInstanceId().IsValid());
	EXPECT_EQ(FApp::GetInstanceId(), FApp::GetInstanceId());
}

TEST(TimeGuid, TextFormsRoundTripAndNewGuidsAreUnique)
{
	const FGuid Guid(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u);
	EXPECT_EQ(Guid.ToString(), TEXT("0123456789ABCDEFFEDCBA9876543210"));
	struct FFormatCase
	{
		EGuidFormats Format;
		const TCHAR* Text;
	};
	const FFormatCase Cases[] = {
		{EGuidFormats::Digits, TEXT("0123456789ABCDEFFEDCBA9876543210")},
		{EGuidFormats::DigitsWithHyphens, TEXT("01234567-89AB-CDEF-FEDC-BA9876543210")},
		{EGuidFormats::DigitsWithHyphensInBraces, TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210}")},
		{EGuidFormats::DigitsWithHyphensInParentheses, TEXT("(01234567-89AB-CDEF-FEDC-BA9876543210)")},
		{EGuidFormats::HexValuesInBraces, TEXT("{0x01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}")},
		{EGuidFormats::UniqueObjectGuid, TEXT("01234567-89ABCDEF-FEDCBA98-76543210")},
	};
	for (const FFormatCase& Case : Cases)
	{
		EXPECT_EQ(Guid.ToString(Case.Format), Case.Text);
		FGuid Parsed;
		EXPECT_TRUE(FGuid::Parse(Case.Text, Parsed)) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(Parsed, Guid);
		FGuid Exact;
		EXPECT_TRUE(FGuid::ParseExact(Case.Text, Case.Format, Exact));
		EXPECT_EQ(Exact, Guid);
	}
	for (EGuidFormats Format : {EGuidFormats::Short, EGuidFormats::Base36Encoded})
	{
		const FString Text = Guid.ToString(Format);
		FGuid Parsed;
		EXPECT_TRUE(FGuid::Parse(Text, Parsed)) << TCHAR_TO_UTF8(*Text);
		EXPECT_EQ(Parsed, Guid);
	}
	EXPECT_EQ(Guid.ToString(EGuidFormats::Short).Len(), 22);
	EXPECT_EQ(Guid.ToString(EGuidFormats::Base36Encoded).Len(), 25);
	EXPECT_EQ(FGuid(TEXT("0123456789abcdeffedcba9876543210")), Guid);

	const TCHAR* const Invalid[] = {
		TEXT(""),
		TEXT("0123456789ABCDEFFEDCBA987654321"),
		TEXT("0123456789ABCDEFFEDCBA987654321G"),
		TEXT("01234567-89AB-CDEF-FEDC_BA9876543210"),
		TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210)"),
	};
	for (const TCHAR* Text : Invalid)
	{
		FGuid Untouched(1, 2, 3, 4);
		EXPECT_FALSE(FGuid::Parse(Text, Untouched)) << TCHAR_TO_UTF8(Text);
		EXPECT_EQ(Untouched, FGuid(1, 2, 3, 4));
	}
	EXPECT_FALSE(FGuid(TEXT("not a guid")).IsValid());
	FGuid WrongForm;
	EXPECT_FALSE(FGuid::ParseExact(Guid.ToString(EGuidFormats::DigitsWithHyphens), EGuidFormats::Digits, WrongForm));

	TSet<FGuid> Seen;
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		const FGuid New = FGuid::NewGuid();
		ASSERT_TRUE(New.IsValid());
		Seen.Add(New);
	}
	EXPECT_EQ(Seen.Num(), 10000);
	FGuid Cleared = FGuid::NewGuid();
	Cleared.Invalidate();
	EXPECT_FALSE(Cleared.IsValid());
	EXPECT_EQ(GetTypeHash(Guid), GetTypeHash(FGuid(Guid.ToString())));
}

TEST(TimeDateTime, FormattingCalendarAndIso8601)
{
	const FDateTime When(2024, 3, 5, 14, 7, 9, 42);
	EXPECT_EQ(When.ToString(), TEXT("2024.03.05-14.07.09"));
	EXPECT_EQ(When.ToIso8601(), TEXT("2024-03-05T14:07:09.042Z"));
	EXPECT_EQ(When.ToHttpDate(), TEXT("Tue, 05 Mar 2024 14:07:09 GMT"));
	struct FFormatCase
	{
		const TCHAR* Format;
		const TCHAR* Text;
	};
	const FFormatCase Formats[] = {
		{TEXT("%Y-%m-%d %H:%M:%S.%s"), TEXT("2024-03-05 14:07:09.042")},
		{TEXT("%y/%d/%m"), TEXT("24/05/03")},
		{TEXT("%h %a %A"), TEXT("02 pm PM")},
		{TEXT("day %D, 100%% %q"), TEXT("day 065, 100% q")},
	};
	for (const FFormatCase& Case : Formats)
	{
		EXPECT_EQ(When.ToString(Case.Format), Case.Text);
	}

	EXPECT_EQ(When.GetYear(), 2024);
	EXPECT_EQ(When.GetMonth(), 3);
	EXPECT_EQ(When.GetDay(), 5);
	EXPECT_EQ(When.GetHour(), 14);
	EXPECT_EQ(When.GetMinute(), 7);
	EXPECT_EQ(When.GetSecond(), 9);
	EXPECT_EQ(When.GetMillisecond(), 42);
	EXPECT_EQ(When.GetDayOfWeek(), EDayOfWeek::Tuesday);
	EXPECT_EQ(When.GetDayOfYear(), 65);
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000LL);
	EXPECT_EQ(FDateTime(2024, 3, 5, 14, 7, 9).ToUnixTimestamp(), 1709647629LL);
	EXPECT_EQ(FDateTime::FromUnixTimestamp(1709647629LL), FDateTime(2024, 3, 5, 14, 7, 9));
	EXPECT_EQ(FDateTime(2024, 2, 28) + FTimespan(1, 0, 0, 0), FDateTime(2024, 2, 29));
	EXPECT_EQ(FDateTime(2023, 2, 28) + FTimespan(1, 0, 0, 0), FDateTime(2023, 3, 1));
	EXPECT_EQ(FDateTime(2000, 3, 1) - FDateTime(2000, 2, 28), FTimespan(2, 0, 0, 0));
	EXPECT_TRUE(FDateTime::Validate(2000, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(1900, 2, 29, 0, 0, 0, 0));
	EXPECT_LT(FDateTime(2024, 1, 1), When);

	FDateTime Parsed;
	ASSERT_TRUE(FDateTime::Parse(When.ToString(), Parsed));
	EXPECT_EQ(Parsed, FDateTime(2024, 3, 5, 14, 7, 9));
	EXPECT_FALSE(FDateTime::Parse(TEXT("2024.13.05-14.07.09"), Parsed));
	ASSERT_TRUE(FDateTime::ParseHttpDate(When.ToHttpDate(), Parsed));
	EXPECT_EQ(Parsed, FDateTime(2024, 3, 5, 14, 7, 9));

	struct FIsoCase
	{
		const TCHAR* Text;
		bool bValid;
		FDateTime Expected;
	};
	const FIsoCase IsoCases[] = {
		{TEXT("2024-03-05T14:07:09.042Z"), true, When},
		{TEXT("2024-03-05T14:07:09+01:00"), true, FDateTime(2024, 3, 5, 13, 7, 9)},
		{TEXT("2024-03-05T00:30:00-0130"), true, FDateTime(2024, 3, 5, 2, 0, 0)},
		{TEXT("2024-03-05T14:07:09.5Z"), true, FDateTime(2024, 3, 5, 14, 7, 9, 500)},
		{TEXT("2024-03-05T14:07:09.123456Z"), true, FDateTime(2024, 3, 5, 14, 7, 9, 123)},
		{TEXT("2024-03-05T14:07"), true, FDateTime(2024, 3, 5, 14, 7, 0)},
		{TEXT("2024-03-05"), true, FDateTime(2024, 3, 5)},
		{TEXT("2024-02-30T00:00:00Z"), false, FDateTime()},
		{TEXT("2024-03-05T25:00:00Z"), false, FDateTime()},
		{TEXT("2024-03-05T14:07:09Zjunk"), false, FDateTime()},
		{TEXT("2024-3-5"), false, FDateTime()},
		{TEXT("garbage"), false, FDateTime()},
	};
	for (const FIsoCase& Case : IsoCases)
	{
		FDateTime Result;
		EXPECT_EQ(FDateTime::ParseIso8601(Case.Text, Result), Case.bValid) << TCHAR_TO_UTF8(Case.Text);
		if (Case.bValid)
		{
			EXPECT_EQ(Result, Case.Expected) << TCHAR_TO_UTF8(Case.Text) << " gave " << TCHAR_TO_UTF8(*Result.ToIso8601());
		}
	}
	FDateTime RoundTrip;
	ASSERT_TRUE(FDateTime::ParseIso8601(*When.ToIso8601(), RoundTrip));
	EXPECT_EQ(RoundTrip, When);

	// Local and universal clocks read the same instant in zones at most 14 hours apart.
	const FDateTime Local = FDateTime::Now();
	const FDateTime Utc = FDateTime::UtcNow();
	EXPECT_GE(Local.GetYear(), 2024);
	EXPECT_LE(FMath::Abs((Local - Utc).GetTotalHours()), 14.1);
}

TEST(TimeTimespan, ComponentsTextAndParsing)
{
	const FTimespan Span = FTimespan::FromSeconds(1.5);
	EXPECT_DOUBLE_EQ(Span.GetTotalMilliseconds(), 1500.0);
	EXPECT_EQ(Span.ToString(), TEXT("+00:00:01.500"));
	EXPECT_EQ((-Span).ToString(), TEXT("-00:00:01.500"));
	const FTimespan Long(1, 2, 3, 4, 5000000);
	EXPECT_EQ(Long.ToString(), TEXT("+1.02:03:04.005"));
	EXPECT_EQ(Long.GetDays(), 1);
	EXPECT_EQ(Long.GetHours(), 2);
	EXPECT_EQ(Long.GetMinutes(), 3);
	EXPECT_EQ(Long.GetSeconds(), 4);
	EXPECT_EQ(Long.GetFractionMilli(), 5);
	EXPECT_EQ(FTimespan::FromMilliseconds(250) + FTimespan::FromMilliseconds(750), FTimespan(0, 0, 1));
	EXPECT_EQ(FTimespan(0, 0, 10) * 0.5, FTimespan(0, 0, 5));
	EXPECT_EQ(Long.ToString(TEXT("%h:%m:%s.%u")), TEXT("+02:03:04.005000"));

	for (const FTimespan& Value : {Span, -Span, Long, -Long, FTimespan::Zero()})
	{
		FTimespan Parsed;
		ASSERT_TRUE(FTimespan::Parse(Value.ToString(), Parsed)) << TCHAR_TO_UTF8(*Value.ToString());
		EXPECT_EQ(Parsed, Value);
	}
	FTimespan Unused;
	EXPECT_FALSE(FTimespan::Parse(TEXT("12:61:00"), Unused));
	EXPECT_FALSE(FTimespan::Parse(TEXT("1:2"), Unused));
	EXPECT_FALSE(FTimespan::Parse(TEXT("abc"), Unused));
}

TEST(TimePlatformTime, ClocksAreMonotonicAndAgree)
{
	double Last = FPlatformTime::Seconds();
	uint64 LastCycles = FPlatformTime::Cycles64();
	for (int32 Read = 0; Read < 10000; ++Read)
	{
		const double Now = FPlatformTime::Seconds();
		const uint64 Cycles = FPlatformTime::Cycles64();
		ASSERT_GE(Now, Last);
		ASSERT_GE(Cycles, LastCycles);
		Last = Now;
		LastCycles = Cycles;
	}
	EXPECT_NEAR(FPlatformTime::ToSeconds64(FPlatformTime::Cycles64()), FPlatformTime::Seconds(), 0.01);
	EXPECT_NEAR(FPlatformTime::Cycles() * FPlatformTime::GetSecondsPerCycle(), FMath::Fmod(FPlatformTime::Seconds(), 4294.967296), 0.01);
	EXPECT_FLOAT_EQ(FPlatformTime::ToMilliseconds(1500), 1.5f);
	EXPECT_DOUBLE_EQ(FPlatformTime::ToMilliseconds64(10000), 1.0);
	EXPECT_EQ(FCString::Strlen(FPlatformTime::StrTimestamp()), 17);
}
