#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "LensCalibration/NorvoLensCalSequenceGenerator.h"
#include "NorvoTestProject.h"
#include "UObject/Package.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	/** Names the project a second process reads the saved record from. */
	const char* const SavedProjectVariable = "NORVO_LENSCAL_SAVED_PROJECT";

	/** A record with every field set, its texts holding what the configuration's text form must quote. */
	FLensCalSequenceSettings MakeSettings()
	{
		FLensCalSequenceSettings Settings;
		Settings.NumFocusPos = 7;
		Settings.NumZoomPos = -3;
		float* const Floats[] = {&Settings.RedLeftSideWideAngle, &Settings.RedRightSideWideAngle, &Settings.RedLeftSideNarrowAngle,
			&Settings.RedRightSideNarrowAngle, &Settings.GreenRightSideWideAngle, &Settings.GreenRightSideNarrowAngle, &Settings.BlueRightSideWideAngle,
			&Settings.BlueRightSideNarrowAngle, &Settings.FramesPerSecond, &Settings.PanHoldTime, &Settings.PanSpeed, &Settings.FocusChangeSpeed,
			&Settings.ZoomChangeSpeed, &Settings.FOVScale};
		for (int32 Index = 0; Index < UE_ARRAY_COUNT(Floats); ++Index)
		{
			*Floats[Index] = 0.25f + Index * 1.5f;
		}
		Settings.AssetName = TEXT("Lens 24mm, \"wide\" (A=1)");
		Settings.CalibratorName = TEXT("Ann Lee; Studio B");
		Settings.TimeStamp = TEXT("from the caller");
		return Settings;
	}

	/** Every field but the time stamp, which the save replaces. */
	void ExpectSameRecord(const FLensCalSequenceSettings& Actual, const FLensCalSequenceSettings& Expected)
	{
		for (TFieldIterator<FProperty> It(FLensCalSequenceSettings::StaticStruct()); It; ++It)
		{
			if (It->GetFName() == GET_MEMBER_NAME_CHECKED(FLensCalSequenceSettings, TimeStamp))
			{
				continue;
			}
			EXPECT_TRUE(It->Identical_InContainer(&Actual, &Expected)) << TCHAR_TO_UTF8(*It->GetName());
		}
	}

	UNorvoLensCalSequenceGenerator* NewWidget()
	{
		return NewObject<UNorvoLensCalSequenceGenerator>(GetTransientPackage());
	}

	class LensCalSequenceSettingsTest : public FNorvoEngineTest
	{
	protected:
		void TearDown() override
		{
			// The record lives in the class defaults, which outlast this test's engine in the process.
			GetMutableDefault<UNorvoLensCalSequenceGenerator>()->SequenceSettings = FLensCalSequenceSettings();
		}
	};
}

TEST_F(LensCalSequenceSettingsTest, ANeverSavedProjectGivesAnEmptyRecord)
{
	const FLensCalSequenceSettings Settings = NewWidget()->GetSettings();
	ExpectSameRecord(Settings, FLensCalSequenceSettings());
	EXPECT_TRUE(Settings.TimeStamp.IsEmpty());
}

TEST_F(LensCalSequenceSettingsTest, OneRecordForEveryWidgetStampedWithTheSaveTimeAndWrittenToTheProjectConfig)
{
	UNorvoLensCalSequenceGenerator* Saver = NewWidget();
	UNorvoLensCalSequenceGenerator* Reader = NewWidget();
	const FLensCalSequenceSettings Saved = MakeSettings();

	const FString Before = FDateTime::Now().ToString();
	Saver->SaveSettings(Saved);
	const FString After = FDateTime::Now().ToString();

	const FLensCalSequenceSettings Read = Reader->GetSettings();
	ExpectSameRecord(Read, Saved);
	// The stamp is the engine's date-time text, so its order is the order of time.
	EXPECT_NE(Read.TimeStamp, Saved.TimeStamp);
	EXPECT_TRUE(Before.Compare(Read.TimeStamp, ESearchCase::CaseSensitive) <= 0 && Read.TimeStamp.Compare(After, ESearchCase::CaseSensitive) <= 0)
		<< TCHAR_TO_UTF8(*Read.TimeStamp);
	EXPECT_EQ(Saver->GetSettings().TimeStamp, Read.TimeStamp);

	const FString File = FPaths::ProjectConfigDir() + TEXT("DefaultNorvoLensCalSequenceSettings.ini");
	EXPECT_EQ(UNorvoLensCalSequenceGenerator::GetSettingsFilename(), File);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *File)) << "written to disk at the save";
	EXPECT_TRUE(Text.Contains(TEXT("[/Script/NorvoVirtualProductionEditor.NorvoLensCalSequenceGenerator]"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("SequenceSettings=("), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);

	// The next editor run: a new process on this project reads the record back when its class is set up.
	// Through env, so that this process's environment is left alone while its engine threads run.
	const std::string Executable = std::filesystem::read_symlink("/proc/self/exe").string();
	const FString Arguments = FString::Printf(TEXT("%s=%s %s --gtest_also_run_disabled_tests --gtest_filter=LensCalSequenceSettingsNextRun.DISABLED_ReadsTheSavedRecord"),
		UTF8_TO_TCHAR(SavedProjectVariable), *Engine.GetProjectDir(), UTF8_TO_TCHAR(Executable.c_str()));
	int32 ReturnCode = -1;
	FString Output;
	FString Errors;
	const bool bRan = FPlatformProcess::ExecProcess(TEXT("/usr/bin/env"), *Arguments, &ReturnCode, &Output, &Errors);
	ASSERT_TRUE(bRan);
	EXPECT_EQ(ReturnCode, 0) << TCHAR_TO_UTF8(*Output) << TCHAR_TO_UTF8(*Errors);
	EXPECT_TRUE(Output.Contains(TEXT("[  PASSED  ] 1 test"))) << TCHAR_TO_UTF8(*Output);
	EXPECT_TRUE(Output.Contains(Read.TimeStamp, ESearchCase::CaseSensitive)) << "the stamp of the save came back";
}

// Run only by the test above, in a process of its own, on the project it saved.
TEST(LensCalSequenceSettingsNextRun, DISABLED_ReadsTheSavedRecord)
{
	const char* SavedProject = std::getenv(SavedProjectVariable);
	ASSERT_NE(SavedProject, nullptr);
	FEngineTestOptions Options;
	Options.SourceProjectDir = UTF8_TO_TCHAR(SavedProject);
	FScopedTestEngine Engine(Options);
	ASSERT_TRUE(Engine.IsRunning());
	const FLensCalSequenceSettings Read = NewWidget()->GetSettings();
	ExpectSameRecord(Read, MakeSettings());
	EXPECT_FALSE(Read.TimeStamp.IsEmpty());
	printf("TimeStamp: %s\n", TCHAR_TO_UTF8(*Read.TimeStamp));
}
