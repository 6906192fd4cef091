#include "TakeRecordingFixture.h"
#include "FileHelpers.h"
#include "TakeRecorderSettings.h"
#include <memory>

// What a take is named and keeps: any slate the panel accepts gives a saved take with its metadata files, the take
// keeps its number through the renaming of its slate, a cancelled take leaves its name free, takes another engine
// saved are numbered past, and a take saved without its metadata files gets them at the next start.

using namespace NorvoTakeRecordingTest;

namespace
{
	class TakeNames : public FTakeRecordingFixture
	{
	protected:
		FString TakesFolder() const { return FPaths::Combine(ContentDir(), TEXT("Takes"), Today()); }
		FString RecordedFolder() const { return FPaths::Combine(ContentDir(), TEXT("Cinematics/Takes"), Today()); }

		/** Records a take of two frames; its saved name, or empty when it was not saved. */
		FString RecordTake()
		{
			if (!StartTake())
			{
				return FString();
			}
			Engine.StepFrames(2);
			UNorvoRecorder* Recorder = UNorvoRecorder::Get();
			const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
			const bool bSaved = UNorvoFunctionLibrary::StopNorvoRecorder();
			Engine.StepFrames(1);
			return bSaved ? SavedName : FString();
		}

		static UTakeMetaData* PendingTake()
		{
			return UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel()->GetTakeMetaData();
		}

		static int32 Utf8Bytes(const FString& Text)
		{
			return FTCHARToUTF8(*Text).Length();
		}
	};

	/** The Take Recorder also writes its own sequence of each take, as a studio may set it to. */
	class FScopedSavedRecordings
	{
	public:
		FScopedSavedRecordings()
			: bWasSaving(GetDefault<UTakeRecorderUserSettings>()->Settings.bSaveRecordedAssets)
		{
			GetMutableDefault<UTakeRecorderUserSettings>()->Settings.bSaveRecordedAssets = true;
		}
		~FScopedSavedRecordings() { GetMutableDefault<UTakeRecorderUserSettings>()->Settings.bSaveRecordedAssets = bWasSaving; }

	private:
		bool bWasSaving;
	};

	bool HoldsControlCharacter(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (Text[Index] < 0x20 || Text[Index] == 0x7F)
			{
				return true;
			}
		}
		return false;
	}
}

TEST_F(TakeNames, EverySlateThePanelAcceptsGivesASavedTakeWithItsMetadataFileAndKeepsTheSlateAsTyped)
{
	FScopedSavedRecordings SavedRecordings;
	const FString Emoji = FString(TEXT("\xD83C\xDFAC"));
	const FString Thousand = TEXT("Thousand") + FString::ChrN(992, TEXT('z'));
	struct FSlateCase
	{
		FString Slate;
		/** The name the take is recorded under: the slate as file names can carry it, and the take number. */
		FString TakeName;
	};
	const FSlateCase Cases[] = {
		{TEXT("Scene") + FString::Chr(0x01) + TEXT("A"), TEXT("Scene_A_01")},
		{TEXT("Esc") + FString::Chr(0x1B) + TEXT("[31mRed"), TEXT("Esc__31mRed_01")},
		{TEXT("Del") + FString::Chr(0x7F), TEXT("Del__01")},
		// Too long for a file name: the names carry the slate's first 64 bytes.
		{TEXT("Two") + FString::ChrN(197, TEXT('x')), TEXT("Two") + FString::ChrN(61, TEXT('x')) + TEXT("_01")},
		{Thousand, Thousand.Left(64) + TEXT("_01")},
		// Two slates that differ only past the cut: the second take's name is taken, and it gets one of its own.
		{TEXT("Three") + FString::ChrN(294, TEXT('y')) + TEXT("A"), TEXT("Three") + FString::ChrN(59, TEXT('y')) + TEXT("_01")},
		{TEXT("Three") + FString::ChrN(294, TEXT('y')) + TEXT("B"), TEXT("Three") + FString::ChrN(59, TEXT('y')) + TEXT("_01_2")},
		// Text of more than one byte a character, cut by its bytes and never inside a character.
		{TEXT("Szene \x00C4 \x2014 \x64AE\x5F71 ") + Emoji, TEXT("Szene_\x00C4_\x2014_\x64AE\x5F71_") + Emoji + TEXT("_01")},
		{FString::ChrN(30, (TCHAR)0x64AE), FString::ChrN(21, (TCHAR)0x64AE) + TEXT("_01")},
		{TEXT("Emoji") + FString::ChrN(57, TEXT('a')) + Emoji + Emoji, TEXT("Emoji") + FString::ChrN(57, TEXT('a')) + TEXT("_01")},
	};
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	TSet<FString> SavedFiles;
	for (const FSlateCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.TakeName));
		PendingTake()->SetSlate(Case.Slate);
		ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(Recorder->GetNextFilename(), Case.TakeName);
		EXPECT_EQ(PendingTake()->GetSlate(), Case.Slate) << "the panel keeps the slate as it was typed";
		Engine.StepFrames(2);
		const FString SavedName = Case.TakeName + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
		ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
		Engine.StepFrames(1);

		// On disk: the Take Recorder's sequence, the saved take and its camera's metadata file.
		EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(RecordedFolder(), Case.TakeName + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
		const FString SavedFile = FPaths::Combine(TakesFolder(), SavedName + TEXT(".uasset"));
		EXPECT_TRUE(FPaths::FileExists(SavedFile)) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_FALSE(SavedFiles.Contains(SavedFile)) << "a file of its own";
		SavedFiles.Add(SavedFile);
		const FString Metadata = ReadText(FPaths::Combine(TakesFolder(), TEXT("Cam A_") + SavedName + TEXT(".txt")));
		EXPECT_TRUE(Metadata.Contains(TEXT("\r\nSlate: ") + Case.Slate + TEXT("\r\nTake: 1\r\n"))) << TCHAR_TO_UTF8(*Log.Dump());

		// The saved take keeps the slate as it was typed.
		const ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
		ASSERT_NE(Saved, nullptr);
		ASSERT_NE(Saved->FindMetaData<UTakeMetaData>(), nullptr);
		EXPECT_EQ(Saved->FindMetaData<UTakeMetaData>()->GetSlate(), Case.Slate);
	}

	// No name in either folder holds a control character or is longer than a name can be.
	for (const FString& Folder : {TakesFolder(), RecordedFolder()})
	{
		TArray<FString> Files;
		IFileManager::Get().FindFiles(Files, *(Folder / TEXT("*")), true, false);
		EXPECT_GE(Files.Num(), UE_ARRAY_COUNT(Cases));
		for (const FString& File : Files)
		{
			EXPECT_FALSE(HoldsControlCharacter(File)) << TCHAR_TO_UTF8(*File);
			EXPECT_LE(Utf8Bytes(File), 255) << TCHAR_TO_UTF8(*File);
		}
	}
}

TEST_F(TakeNames, ATakeKeepsItsNumberThroughTheRenamingOfItsSlateAndThePanelNumbersOnFromIt)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	PendingTake()->SetSlate(TEXT("Scene 2/A"));
	PendingTake()->SetTakeNumber(14);
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(Recorder->GetNextFilename(), TEXT("Scene_2_A_14"));
	EXPECT_EQ(PendingTake()->GetSlate(), TEXT("Scene 2/A"));
	EXPECT_EQ(PendingTake()->GetTakeNumber(), 14);
	const UTakeMetaData* Recorded = UTakeRecorder::GetActiveRecorder()->GetSequence()->FindMetaData<UTakeMetaData>();
	ASSERT_NE(Recorded, nullptr);
	EXPECT_EQ(Recorded->GetSlate(), TEXT("Scene 2/A"));
	EXPECT_EQ(Recorded->GetTakeNumber(), 14);
	Engine.StepFrames(2);
	const FString SavedName = TEXT("Scene_2_A_14_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());

	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(TakesFolder(), SavedName + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
	const ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Saved->FindMetaData<UTakeMetaData>()->GetTakeNumber(), 14);
	const FString Metadata = ReadText(FPaths::Combine(TakesFolder(), TEXT("Cam A_") + SavedName + TEXT(".txt")));
	EXPECT_TRUE(Metadata.Contains(TEXT("\r\nSlate: Scene 2/A\r\nTake: 14\r\n"))) << TCHAR_TO_UTF8(*Metadata);
	// The panel's next take is the slate's next number, as the Take Recorder numbers a slate on.
	EXPECT_EQ(PendingTake()->GetSlate(), TEXT("Scene 2/A"));
	EXPECT_EQ(PendingTake()->GetTakeNumber(), 15);
}

TEST_F(TakeNames, ACancelledTakeLeavesItsNameToTheNextTakeOfItsSlateAndNumber)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	// Stopped before its first frame: the Take Recorder throws the take away, and nothing is saved.
	ASSERT_TRUE(UNorvoFunctionLibrary::StartNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(UNorvoFunctionLibrary::StopNorvoRecorder());
	EXPECT_TRUE(Log.Contains(TEXT("The take Scene_01 has no recorded frame"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(1);

	Log.Clear();
	EXPECT_EQ(PendingTake()->GetTakeNumber(), 1);
	const FString SavedName = RecordTake();
	EXPECT_EQ(Recorder->GetNextFilename(), TEXT("Scene_01"));
	EXPECT_FALSE(Log.Contains(TEXT("The Take Recorder records the take as"))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(SavedName.StartsWith(TEXT("Scene_01_"))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(TakesFolder(), SavedName + TEXT(".uasset"))));
}

TEST_F(TakeNames, TakeNumbersMovePastATakeAnotherEngineSavedIntoTheDaysFolder)
{
	const FString First = RecordTake();
	ASSERT_FALSE(First.IsEmpty()) << TCHAR_TO_UTF8(*Log.Dump());

	// While this engine records its second take, another engine of the project saves take 7 of the slate into the
	// day's folder: a package this engine never made.
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(UNorvoRecorder::Get()->GetNextFilename(), TEXT("Scene_02"));
	const FString Others = TEXT("Scene_07_") + First.RightChop(FString(TEXT("Scene_01_")).Len());
	FString Text = ReadText(FPaths::Combine(TakesFolder(), First + TEXT(".uasset")));
	ASSERT_TRUE(Text.Contains(TEXT("TakeMetaData_TakeNumber=\"1\""))) << TCHAR_TO_UTF8(*Text.Left(2000));
	Text.ReplaceInline(TEXT("TakeMetaData_TakeNumber=\"1\""), TEXT("TakeMetaData_TakeNumber=\"7\""), ESearchCase::CaseSensitive);
	Text.ReplaceInline(*First, *Others, ESearchCase::CaseSensitive);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(TakesFolder(), Others + TEXT(".uasset"))));
	Engine.StepFrames(2);
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(1);

	// The next take moves past it, and is saved beside it.
	const FString Next = RecordTake();
	EXPECT_TRUE(Next.StartsWith(TEXT("Scene_08_"))) << TCHAR_TO_UTF8(*Next) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(TakesFolder(), Next + TEXT(".uasset"))));
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(TakesFolder(), Others + TEXT(".uasset"))));
}

TEST_F(TakeNames, AtTheNextStartATakeSavedWithoutItsMetadataFileGetsItFromTheTake)
{
	const FString Kept = RecordTake();
	const FString Bare = RecordTake();
	ASSERT_FALSE(Kept.IsEmpty() || Bare.IsEmpty()) << TCHAR_TO_UTF8(*Log.Dump());
	// The engine stopped between saving the take's package and writing its metadata file.
	const FString BareMetadataFile = FPaths::Combine(TakesFolder(), TEXT("Cam A_") + Bare + TEXT(".txt"));
	const FString Original = ReadText(BareMetadataFile);
	ASSERT_TRUE(IFileManager::Get().Delete(*BareMetadataFile));
	// A level sequence in the folder that holds no take metadata: nothing can be written for it.
	const FString Unlabelled = FString::Printf(TEXT("/Game/Takes/%s/Unlabelled"), *Today());
	ULevelSequence* Other = NewObject<ULevelSequence>(CreatePackage(*Unlabelled), TEXT("Unlabelled"), RF_Public | RF_Standalone);
	Other->Initialize();
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Other->GetOutermost()}, false));

	// Two engines were killed while writing a take: one long ago, one may still be writing.
	const FString OldLeftover = Bare + TEXT(".0123456789ABCDEF0123456789ABCDEF.saving");
	const FString NewLeftover = Bare + TEXT(".FEDCBA9876543210FEDCBA9876543210.saving");
	const FString Unfinished = ReadText(FPaths::Combine(TakesFolder(), Kept + TEXT(".uasset")));
	for (const FString& Leftover : {OldLeftover, NewLeftover})
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Unfinished, *FPaths::Combine(TakesFolder(), Leftover), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	}

	const FString SavedProject = Engine.GetProjectDir();
	Engine.Shutdown();
	Log.Clear();
	FEngineTestOptions Options = Project.MakeOptions();
	Options.SourceProjectDir = SavedProject;
	// Dated in the copy the engine starts on, as the copy dates its files now.
	Options.BeforeInit = [&OldLeftover]() {
		const FString Leftover = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Takes"), Today(), OldLeftover);
		EXPECT_TRUE(IFileManager::Get().SetTimeStamp(*Leftover, FDateTime::UtcNow() - FTimespan::FromHours(2.0))) << TCHAR_TO_UTF8(*Leftover);
	};
	FScopedTestEngine Restarted(Options);
	ASSERT_TRUE(Restarted.IsRunning());
	Restarted.StepFrames(2);

	const FString Folder = FPaths::Combine(Restarted.GetProjectDir(), TEXT("Content/Takes"), Today());
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Folder, OldLeftover))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, NewLeftover))) << "another engine's save may be running";
	EXPECT_FALSE(Log.Contains(TEXT(".saving"), TEXT("LogAssetRegistry"))) << "no scan takes a leftover for a package";
	const FString Repaired = ReadText(FPaths::Combine(Folder, TEXT("Cam A_") + Bare + TEXT(".txt")));
	// The same file but for its first line, which names where it is.
	const auto AfterFirstLine = [](const FString& Text) { return Text.RightChop(Text.Find(TEXT("\r\n")) + 2); };
	EXPECT_EQ(AfterFirstLine(Repaired), AfterFirstLine(Original)) << TCHAR_TO_UTF8(*Repaired) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Repaired.StartsWith(TEXT("Metadata Filename: ") + FPaths::Combine(Folder, TEXT("Cam A_") + Bare + TEXT(".txt")))) << TCHAR_TO_UTF8(*Repaired);
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The take /Game/Takes/%s/%s was saved without its metadata file"), *Today(), *Bare), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The take %s has no metadata file, and none can be written from it: the take holds no take metadata"), *Unlabelled), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Log.Contains(Kept)) << "a take with its metadata file is left alone";
	Restarted.Shutdown();
}

TEST_F(TakeNames, ATakeAnEarlierBuildNamedWithAControlCharacterGetsItsMetadataFileOnceUnderTheNameANewTakeWouldHave)
{
	// An earlier build saved a take under its slate as typed, a control character and all, and stopped before its
	// metadata file: the take is made here from one this build saved, renamed in its package file.
	const FString Saved = RecordTake();
	ASSERT_FALSE(Saved.IsEmpty()) << TCHAR_TO_UTF8(*Log.Dump());
	const FString Old = TEXT("Ctl\x01X") + Saved.RightChop(FString(TEXT("Scene")).Len());
	const FString AsANewTake = TEXT("Ctl_X") + Saved.RightChop(FString(TEXT("Scene")).Len());
	FString Text = ReadText(FPaths::Combine(TakesFolder(), Saved + TEXT(".uasset")));
	Text.ReplaceInline(*Saved, *Old, ESearchCase::CaseSensitive);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(TakesFolder(), Old + TEXT(".uasset")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	ASSERT_TRUE(IFileManager::Get().Delete(*FPaths::Combine(TakesFolder(), Saved + TEXT(".uasset"))));
	ASSERT_TRUE(IFileManager::Get().Delete(*FPaths::Combine(TakesFolder(), TEXT("Cam A_") + Saved + TEXT(".txt"))));

	FString ProjectDir = Engine.GetProjectDir();
	Engine.Shutdown();
	// Each start copies the project the start before left; that one's copy goes once the next has its own.
	std::unique_ptr<FScopedTestEngine> Previous;
	for (int32 Start = 1; Start <= 2; ++Start)
	{
		SCOPED_TRACE(Start);
		Log.Clear();
		FEngineTestOptions Options = Project.MakeOptions();
		Options.SourceProjectDir = ProjectDir;
		std::unique_ptr<FScopedTestEngine> Started = std::make_unique<FScopedTestEngine>(Options);
		FScopedTestEngine& Restarted = *Started;
		ASSERT_TRUE(Restarted.IsRunning());
		Restarted.StepFrames(2);
		const FString Folder = FPaths::Combine(Restarted.GetProjectDir(), TEXT("Content/Takes"), Today());
		const FString MetadataFile = FPaths::Combine(Folder, TEXT("Cam A_") + AsANewTake + TEXT(".txt"));
		const FString Metadata = ReadText(MetadataFile);
		// The file the first start wrote, which names where it was written.
		EXPECT_TRUE(Metadata.StartsWith(TEXT("Metadata Filename: "))) << TCHAR_TO_UTF8(*Metadata) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_TRUE(Metadata.Contains(TEXT("/Cam A_") + AsANewTake + TEXT(".txt\r\n"))) << TCHAR_TO_UTF8(*Metadata);
		// Its text tells the take's slate as typed.
		EXPECT_TRUE(Metadata.Contains(TEXT("\r\nSlate: Scene\r\n"))) << TCHAR_TO_UTF8(*Metadata);
		TArray<FString> Written;
		IFileManager::Get().FindFiles(Written, *(Folder / TEXT("*.txt")), true, false);
		EXPECT_EQ(Written.Num(), 1) << "no file is named with the control character";
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProductionEditor")), 0) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProduction")), 0) << TCHAR_TO_UTF8(*Log.Dump());
		// Written at the first start, with a word; the second start finds it and says nothing of the take.
		EXPECT_EQ(Log.Contains(TEXT("was saved without its metadata file"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning), Start == 1)
			<< TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_FALSE(Log.Contains(TEXT("has no metadata file"))) << TCHAR_TO_UTF8(*Log.Dump());
		ProjectDir = Restarted.GetProjectDir();
		Restarted.Shutdown();
		Previous = std::move(Started);
	}
}
