#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "NorvoManager.h"
#include "NorvoRecorder.h"
#include "NorvoRemoteInput.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/UnrealType.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	std::string RecorderIni(const std::string& Address, bool bHasRecorder)
	{
		return std::string(GNorvoQuietMultiEngine) + "bHasRecorder=" + (bHasRecorder ? "True" : "False") + "\n+RecorderIps=" + Address + "\nTakeTimecodeOffset=-3\n";
	}

	/** An engine whose settings list one disk recorder, and that recorder once the engine's first frame connected it. */
	class NorvoRecorderWithDiskRecorder : public ::testing::Test
	{
	protected:
		NorvoTest::FLinePeer DiskRecorder;
		const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([this](const std::string& Candidate)
		{
			return DiskRecorder.Listen(Candidate, norvo::Video::RecorderManager::RecorderPort);
		});
		FNorvoTestProject Project{RecorderIni(Address, true)};
		FLogCapture Log;
		FScopedTestEngine Engine{Project.MakeOptions()};

		void SetUp() override
		{
			ASSERT_FALSE(Address.empty());
			ASSERT_TRUE(Engine.IsRunning());
			Engine.StepFrames(1);
			ASSERT_TRUE(DiskRecorder.Accept(3000));
		}

		void TearDown() override
		{
			// The maker's library stays loaded in this process, with the recorders the engine connected: the next
			// test's engine starts without them, as a new process would.
			norvo::Video::RecorderManager::instance()->disconnectAll();
		}
	};

	/** Puts the recorder in the middle of a take, as a successful start would. */
	void MarkRecording(UNorvoRecorder* Recorder)
	{
		FProperty* Property = UNorvoRecorder::StaticClass()->FindPropertyByName(TEXT("IsRecording"));
		ASSERT_NE(Property, nullptr);
		*Property->ContainerPtrToValuePtr<bool>(Recorder) = true;
	}
}

TEST_F(NorvoRecorderWithDiskRecorder, FirstTickCreatesTheRecorderWhichConnectsTheListedRecorders)
{
	const FString Expected = FString::Printf(TEXT("Recorder connected (%s)"), UTF8_TO_TCHAR(Address.c_str()));
	EXPECT_TRUE(Engine.WaitUntil([&]() { return Log.Contains(Expected, TEXT("LogNorvoVirtualProduction")); })) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(UNorvoRecorder::Get()->IsTakeRecording());
	EXPECT_TRUE(UNorvoRecorder::Get()->GetTakesDirectory().StartsWith(TEXT("/Game/Cinematics/Takes/20")));
}

TEST_F(NorvoRecorderWithDiskRecorder, TakeTimecodeWithANegativeOffsetNamesTheClipOfTheDiskRecorders)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	MarkRecording(Recorder);
	std::thread Answer([&]() { DiskRecorder.SendLine(DiskRecorder.ReadLine(3000) == "record: name: Scene_1_0001_09-59-59-24" ? "200 ok" : "100 syntax error"); });
	Recorder->SetTakeTimecode(FTimecode(10, 0, 0, 2, false));
	Answer.join();

	EXPECT_EQ(Recorder->GetLastTimecode(), TEXT("09:59:59:24"));
	EXPECT_EQ(Recorder->LastFilename, TEXT("Scene_1_0001_09-59-59-24"));
	EXPECT_TRUE(Log.Contains(TEXT("Stored start timecode with offset 10:00:00:02 - 3 = 09:59:59:24)")));
}

TEST(NorvoRecorder, WithoutDiskRecordersTheTakeTimecodeIsStillStored)
{
	FNorvoTestProject Project{RecorderIni("127.0.0.1", false)};
	FLogCapture Log;
	FScopedTestEngine Engine{Project.MakeOptions()};
	ASSERT_TRUE(Engine.IsRunning());
	Engine.StepFrames(1);

	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	Recorder->SetTakeTimecode(FTimecode(1, 0, 0, 0, false));
	EXPECT_EQ(Recorder->GetLastTimecode(), TEXT("00:00:00:00")) << "no take is running";

	MarkRecording(Recorder);
	Recorder->SetTakeTimecode(FTimecode(1, 0, 0, 0, false));
	EXPECT_EQ(Recorder->GetLastTimecode(), TEXT("00:59:59:22"));
	EXPECT_TRUE(Recorder->LastFilename.IsEmpty());
	EXPECT_FALSE(Log.Contains(TEXT("Start recording")));
	EXPECT_FALSE(Log.Contains(TEXT("Recorder connected")));
}

TEST(NorvoRecorder, TakeMetadataLinesAreKeptOnlyWhileRecording)
{
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FLogCapture Log;
	FScopedTestEngine Engine{Project.MakeOptions()};
	ASSERT_TRUE(Engine.IsRunning());

	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	Recorder->AddTakeMetaData(TEXT("CameraA"), TEXT("lens=35"));
	EXPECT_TRUE(Log.Contains(TEXT("Not recording so can't add lens=35 to the take metadata for CameraA"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));
	EXPECT_EQ(Recorder->GetExtraTakeMetaData().Num(), 0);

	MarkRecording(Recorder);
	Recorder->AddTakeMetaData(TEXT(""), TEXT("x"));
	Recorder->AddTakeMetaData(TEXT("CameraA"), TEXT("lens=35"));
	EXPECT_EQ(Recorder->GetExtraTakeMetaData(), (TArray<FString>{TEXT("|x"), TEXT("CameraA|lens=35")}));

	// Remote callers reach this: a take's lines are bounded in length and in number.
	Recorder->AddTakeMetaData(FString::ChrN(NorvoRemoteInput::MaxNameLength + 1, TEXT('C')), TEXT("x"));
	Recorder->AddTakeMetaData(TEXT("CameraA"), FString::ChrN(NorvoRemoteInput::MaxTextLength + 1, TEXT('d')));
	while (Recorder->GetExtraTakeMetaData().Num() < NorvoRemoteInput::MaxListEntries)
	{
		Recorder->AddTakeMetaData(TEXT("CameraA"), TEXT("n"));
	}
	Recorder->AddTakeMetaData(TEXT("CameraA"), TEXT("one more"));
	EXPECT_EQ(Recorder->GetExtraTakeMetaData().Num(), NorvoRemoteInput::MaxListEntries);
	EXPECT_EQ(Log.Count(TEXT("is not added: a take holds at most 1000 lines"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 3);
}

TEST(NorvoTakeNaming, TakeNumbersTimecodesAndTheDayNameTakesAsTheTakeRecorderDoes)
{
	struct FCase
	{
		const TCHAR* Slate;
		int32 TakeNumber;
		const TCHAR* Timecode;
		const TCHAR* NextFilename;
		const TCHAR* SavedName;
	};
	const FCase Cases[] = {
		{TEXT("A"), 3, TEXT("10:00:00:00"), TEXT("A_03"), TEXT("A_03_10-00-00-00")},
		{TEXT("A"), 100, TEXT("10:00:00:02"), TEXT("A_100"), TEXT("A_100_10-00-00-02")},
		{TEXT("Scene"), 12, TEXT("01:02:03;04"), TEXT("Scene_12"), TEXT("Scene_12_01-02-03-04")},
		{TEXT(""), 3, TEXT("- 00:00:01:00"), TEXT("_03"), TEXT("_03_- 00-00-01-00")},
		{TEXT("B"), 0, TEXT("23:59:59;29"), TEXT("B_00"), TEXT("B_00_23-59-59-29")},
		{TEXT("B"), -1, TEXT("00:00:00:00"), TEXT("B_0-1"), TEXT("B_0-1_00-00-00-00")},
	};
	for (const FCase& Case : Cases)
	{
		const FString NextFilename = FString(Case.Slate) + TEXT("_") + UNorvoRecorder::GetTakeName(Case.TakeNumber);
		EXPECT_EQ(NextFilename, Case.NextFilename);
		EXPECT_EQ(NextFilename + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Case.Timecode), Case.SavedName);
	}
	EXPECT_EQ(FTimecode(1, 2, 3, 4, true).ToString(), TEXT("01:02:03;04")) << "drop-frame timecode text, as the recorder stores it";

	const FDateTime Now = FDateTime::Now();
	const FString Today = UNorvoRecorder::SafeDate();
	// Read twice around midnight: either day is right.
	const FString Expected = FString::Printf(TEXT("%04d-%02d-%02d"), Now.GetYear(), Now.GetMonth(), Now.GetDay());
	const FDateTime After = FDateTime::Now();
	EXPECT_TRUE(Today == Expected || Today == FString::Printf(TEXT("%04d-%02d-%02d"), After.GetYear(), After.GetMonth(), After.GetDay())) << TCHAR_TO_UTF8(*Today);
}
