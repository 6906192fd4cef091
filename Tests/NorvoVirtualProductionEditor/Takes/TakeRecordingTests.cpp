#include "TakeRecordingFixture.h"
#include "HAL/PlatformFileManager.h"
#include "TestForwardingPlatformFile.h"

using namespace NorvoTakeRecordingTest;

namespace
{
	using TakeRecording = FTakeRecordingFixture;
}

TEST_F(TakeRecording, OneCallStartsAndOneStopsATakeThatIsSavedUnderItsStartTimecodeWithItsMetadata)
{
	// A slate with a blank: the take's names carry it, as "_", into packages, files and the disk recorders' clip name,
	// and the take's metadata keeps it as it was typed.
	UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel()->GetTakeMetaData()->SetSlate(TEXT("Shot A"));
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Recorder->IsTakeRecording());
	EXPECT_EQ(Recorder->GetNextFilename(), TEXT("Shot_A_01"));
	UNorvoFunctionLibrary::AddTakeMetaData(TEXT("Cam A"), TEXT("focus=3m"));
	UNorvoFunctionLibrary::AddTakeMetaData(TEXT(""), TEXT("all cameras"));
	const int32 Frames = 5;
	for (int32 Frame = 1; Frame <= Frames; ++Frame)
	{
		Camera->SetActorLocation(FVector(10.f * Frame, 0.f, 0.f));
		Engine.StepFrames(1);
	}
	const FString StartTimecode = Recorder->GetLastTimecode();
	const FString SafeTimecode = UNorvoRecorder::SafeTimecodeString(StartTimecode);
	const FString ClipName = TEXT("Shot_A_01_") + SafeTimecode;
	EXPECT_EQ(Recorder->LastFilename, ClipName) << "the disk recorders accepted the take's clip name";

	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	const std::vector<std::string> Commands = DiskRecorder.GetCommands();
	const std::vector<std::string> Expected = {"record: name: " + std::string(TCHAR_TO_UTF8(*ClipName)), "stop"};
	EXPECT_EQ(Commands, Expected);

	// The copy, on disk under its start-timecode name in the day's folder.
	const FString SavedName = TEXT("Shot_A_01_") + SafeTimecode;
	const FString TakeFile = FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SavedName + TEXT(".uasset"));
	ASSERT_TRUE(FPaths::FileExists(TakeFile)) << TCHAR_TO_UTF8(*TakeFile);
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *SavedName), TEXT("LogNorvoVirtualProduction")));
	ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
	ASSERT_NE(Saved, nullptr);
	EXPECT_FALSE(Saved->GetOutermost()->IsDirty());

	// It holds the camera's keys and the camera cut.
	UMovieScene* MovieScene = Saved->GetMovieScene();
	ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
	const FGuid CameraGuid = MovieScene->GetSpawnable(0).GetGuid();
	FMovieSceneFloatChannel* X = LocationX(MovieScene, CameraGuid);
	ASSERT_NE(X, nullptr);
	ASSERT_GE(X->GetNumKeys(), 2);
	EXPECT_FLOAT_EQ(X->GetValues().Last().Value, 10.f * Frames);
	UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(MovieScene->GetCameraCutTrack());
	ASSERT_NE(Cuts, nullptr);
	ASSERT_EQ(Cuts->GetAllSections().Num(), 1);
	EXPECT_EQ(Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0])->GetCameraBindingID().GetGuid(), CameraGuid);

	// A camera cut pointed elsewhere is pointed back at the take's camera, found by its name.
	Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0])->SetCameraBindingID(FMovieSceneObjectBindingID(UE::MovieScene::FRelativeObjectBindingID(FGuid::NewGuid())));
	TArray<UAnimSequenceBase*> Animations;
	ULevelSequence* ToFix = Saved;
	EXPECT_TRUE(UNorvoRecorder::FixSequence(ToFix, TEXT("cam a"), Animations));
	EXPECT_EQ(Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0])->GetCameraBindingID().GetGuid(), CameraGuid);
	EXPECT_TRUE(Saved->GetOutermost()->IsDirty());
	ULevelSequence* Null = nullptr;
	EXPECT_FALSE(UNorvoRecorder::FixSequence(Null, FString(), Animations));
	Saved->GetOutermost()->SetDirtyFlag(false);

	// The metadata text file beside it, named after the recorded camera.
	const FString MetadataFile = FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), TEXT("Cam A_") + SavedName + TEXT(".txt"));
	const FString Text = ReadText(MetadataFile);
	const FString RecorderEntry = FString::Printf(TEXT("%s_1_000x (%s)"), *ClipName, UTF8_TO_TCHAR(DiskRecorder.Address.c_str()));
	EXPECT_TRUE(Text.StartsWith(TEXT("Metadata Filename: ") + MetadataFile + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("\r\nStart Timecode: ") + StartTimecode + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("\r\nSlate: Shot A\r\nTake: 1\r\n"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("\r\nRecorder 1 Filename: ") + RecorderEntry + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.EndsWith(TEXT("\r\nfocus=3m\r\nall cameras\r\n"))) << TCHAR_TO_UTF8(*Text);

	// A new editor on the saved project reads the tags by scanning, without loading the take.
	const FString ObjectPath = Saved->GetPathName();
	const FString SavedProject = Engine.GetProjectDir();
	const FString ProjectFile = Engine.GetProjectFile();
	Engine.Shutdown();
	FEngineTestOptions Options = Project.MakeOptions();
	Options.SourceProjectDir = SavedProject;
	FScopedTestEngine Restarted(Options);
	ASSERT_TRUE(Restarted.IsRunning());
	const FAssetData Found = IAssetRegistry::Get()->GetAssetByObjectPath(FName(*ObjectPath));
	ASSERT_TRUE(Found.IsValid()) << TCHAR_TO_UTF8(*ObjectPath);
	EXPECT_FALSE(Found.IsAssetLoaded());
	EXPECT_EQ(Found.GetTagValueRef(UNorvoTakeMetaData::AssetRegistryTag_NorvoRecorderFilenames), RecorderEntry);
	EXPECT_EQ(Found.GetTagValueRef(UNorvoTakeMetaData::AssetRegistryTag_NorvoExtraData), TEXT("Cam A|focus=3m,|all cameras"));
	EXPECT_EQ(Found.GetTagValueRef(UNorvoTakeMetaData::AssetRegistryTag_NorvoUnrealProject), ProjectFile);
	EXPECT_EQ(Found.GetTagValueRef(UNorvoTakeMetaData::AssetRegistryTag_NorvoTranslationOffset), TEXT("X=0.000 Y=0.000 Z=0.000"));
	EXPECT_EQ(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_Slate), TEXT("Shot A"));
	Restarted.Shutdown();
}

TEST_F(TakeRecording, StartsAndStopsThatCannotHappenAreRefusedWithAReasonAndLoseNothing)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	EXPECT_FALSE(Recorder->StopRecordActor(false));
	EXPECT_TRUE(Log.Contains(TEXT("No take is being recorded"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));

	ASSERT_TRUE(StartTake());
	EXPECT_FALSE(Recorder->StartRecordActor(FTimecode(), false));
	EXPECT_TRUE(Log.Contains(TEXT("A take is being recorded already"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));
	EXPECT_TRUE(Recorder->IsTakeRecording()) << "the running take goes on";
	Engine.StepFrames(2);

	// The day's folder cannot be made (a file holds its name): the take is not written, and the recorded sequence
	// and the copy stay in memory to be saved again.
	const FString Folder = FPaths::Combine(ContentDir(), TEXT("Takes"), Today());
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::Combine(ContentDir(), TEXT("Takes")), true));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("in the way")), *Folder));
	const FString Recorded = FString::Printf(TEXT("/Game/Cinematics/Takes/%s/Scene_01.Scene_01"), *Today());
	EXPECT_FALSE(Recorder->StopRecordActor(false));
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_TRUE(Log.Contains(TEXT("Failed to save assets"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_NE(FindObject<ULevelSequence>(nullptr, *Recorded), nullptr);
	const FString CopyName = TEXT("Scene_01_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	ULevelSequence* Copy = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *CopyName, *CopyName));
	ASSERT_NE(Copy, nullptr);
	EXPECT_TRUE(Copy->GetOutermost()->IsDirty());
	EXPECT_NE(Copy->FindMetaData<UNorvoTakeMetaData>(), nullptr);
	IFileManager::Get().Delete(*Folder);
	// The cameras see a frame without a take before the next one starts.
	Engine.StepFrames(1);

	// A take whose disk recorders refuse to start carries no clip name, not even the previous take's.
	ASSERT_TRUE(StartTake());
	Engine.StepFrames(2);
	ASSERT_FALSE(Recorder->LastFilename.IsEmpty());
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(1);
	DiskRecorder.bRefuse = true;
	ASSERT_TRUE(StartTake());
	Engine.StepFrames(2);
	EXPECT_TRUE(Log.Contains(TEXT("Failed to start recording"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error));
	EXPECT_TRUE(Recorder->LastFilename.IsEmpty());
	EXPECT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << "the take itself is saved";
	EXPECT_TRUE(Log.Contains(TEXT("Failed to stop recording"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error));

	// Without the Take Recorder panel nothing starts, and the disk recorders keep no clip name of this take.
	Log.Clear();
	TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("TakeRecorder")));
	ASSERT_TRUE(Tab.IsValid());
	Tab->RequestCloseTab();
	EXPECT_FALSE(UNorvoFunctionLibrary::StartNorvoRecorder());
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_TRUE(Log.Contains(TEXT("Failed: Take recorder is in Edit/Review mode or there are no sources to record from"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error));
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
}

namespace
{
	/** Whether the disk has room again when the engine exits in order. */
	class TakeNotWrittenAtItsStop : public TakeRecording, public ::testing::WithParamInterface<bool>
	{
	};
}

// A take whose file could not be written when it stopped (a full disk) stays in memory; at the engine's orderly exit
// it is written, or an error names it: it is never dropped in silence.
TEST_P(TakeNotWrittenAtItsStop, IsWrittenAtTheEnginesExitOrNamedAsLost)
{
	const bool bRoomAtExit = GetParam();
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(2);
	const FString Name = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	const FString TakeFile = FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), Name + TEXT(".uasset"));
	{
		FScopedFileSizeLimit FullDisk(64);
		EXPECT_FALSE(UNorvoFunctionLibrary::StopNorvoRecorder());
	}
	ASSERT_TRUE(Log.Contains(TEXT("Could not write the take ") + Name, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	ASSERT_FALSE(FPaths::FileExists(TakeFile));
	Engine.StepFrames(2);

	Log.Clear();
	{
		TUniquePtr<FScopedFileSizeLimit> FullDisk = bRoomAtExit ? nullptr : MakeUnique<FScopedFileSizeLimit>(64);
		Engine.Shutdown();
	}
	EXPECT_EQ(FPaths::FileExists(TakeFile), bRoomAtExit) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *Name), TEXT("LogNorvoVirtualProduction")), bRoomAtExit) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), TEXT("Cam A_") + Name + TEXT(".txt"))), bRoomAtExit) << "with its metadata file";
	EXPECT_EQ(Log.Contains(FString::Printf(TEXT("The take %s is lost"), *Name), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), !bRoomAtExit) << TCHAR_TO_UTF8(*Log.Dump());
}

INSTANTIATE_TEST_SUITE_P(Disk, TakeNotWrittenAtItsStop, ::testing::Values(true, false),
	[](const ::testing::TestParamInfo<bool>& Info) { return std::string(Info.param ? "RoomAgainAtExit" : "StillFullAtExit"); });

TEST_F(TakeRecording, ATakeStartedOnTheFrameAfterTheLastOneStoppedGetsItsOwnStartTimecode)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(2);
	const FString FirstClip = Recorder->LastFilename;
	ASSERT_FALSE(FirstClip.IsEmpty());
	const FString FirstTake = TEXT("Scene_01_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());

	// Stop and start between two frames: the camera never sees a frame without a take.
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	ASSERT_TRUE(UNorvoFunctionLibrary::StartNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(1);
	const FString SecondStart = FApp::GetTimecode().ToString();
	EXPECT_EQ(Recorder->GetLastTimecode(), SecondStart);
	const FString SecondClip = TEXT("Scene_02_") + UNorvoRecorder::SafeTimecodeString(SecondStart);
	EXPECT_EQ(Recorder->LastFilename, SecondClip);
	ASSERT_TRUE(Engine.StepFramesUntil([]() { UTakeRecorder* Active = UTakeRecorder::GetActiveRecorder(); return Active && Active->GetState() == ETakeRecorderState::Started; }, 10));
	Engine.StepFrames(1);
	EXPECT_EQ(Recorder->GetLastTimecode(), SecondStart) << "the take keeps the timecode of its first frame";
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());

	const std::vector<std::string> Expected = {"record: name: " + std::string(TCHAR_TO_UTF8(*FirstClip)), "stop", "record: name: " + std::string(TCHAR_TO_UTF8(*SecondClip)), "stop"};
	EXPECT_EQ(DiskRecorder.GetCommands(), Expected);
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), FirstTake + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SecondClip + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(TakeRecording, APlayInEditorSessionThatEndsStopsItsRunningTakeAndTheTakeIsSaved)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(Engine.StartPlayInEditor());
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(3);
	const FString Clip = Recorder->LastFilename;
	ASSERT_FALSE(Clip.IsEmpty());

	ASSERT_TRUE(Engine.StopPlayInEditor());
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	EXPECT_EQ(DiskRecorder.GetCommands().back(), "stop") << "the disk recorders stop with the take";
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), Clip + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *Clip), TEXT("LogNorvoVirtualProduction")));

	// A session that ends without a take has nothing to stop, and says nothing about it.
	Log.Clear();
	ASSERT_TRUE(Engine.StartPlayInEditor());
	ASSERT_TRUE(Engine.StopPlayInEditor());
	EXPECT_FALSE(Log.Contains(TEXT("No take is being recorded"))) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(TakeRecording, AFailedRemoteRenderNeverCostsTheTake)
{
	// Remote rendering on, without a token: the render manager cannot open the take's recording and stops the take as
	// it starts, before its first frame. The start says so, and nothing is said to be saved.
	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	Settings->bUseRemoteRenderer = true;
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	EXPECT_FALSE(UNorvoFunctionLibrary::StartNorvoRecorder());
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	EXPECT_EQ(Log.Count(TEXT("Invalid QLR token or Render manager address provided in project settings."), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error), 1) << "each error is logged once";
	EXPECT_TRUE(Log.Contains(TEXT("The take Scene_01 has no recorded frame"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Log.Contains(TEXT("Take saved to")));
	Engine.StepFrames(1);

	// A take whose remote render fails while it runs (the render manager's abort): saved all the same, the failure said.
	Settings->bUseRemoteRenderer = false;
	ASSERT_TRUE(StartTake());
	Settings->bUseRemoteRenderer = true;
	Engine.StepFrames(2);
	const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	EXPECT_FALSE(Recorder->StopRecordActor(true));
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SavedName + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(TEXT("Failing remote render job"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
	Settings->bUseRemoteRenderer = false;
}

TEST_F(TakeRecording, TheRecorderFollowsTheNameTheTakeRecorderGivesItsTake)
{
	// Another sequence (no take) holds the name the slate foretells for the next take of "Scene".
	const FString Taken = FString::Printf(TEXT("/Game/Cinematics/Takes/%s/Scene_01"), *Today());
	ULevelSequence* Other = NewObject<ULevelSequence>(CreatePackage(*Taken), TEXT("Scene_01"), RF_Public | RF_Standalone);
	Other->Initialize();
	IAssetRegistry::GetChecked().AssetCreated(Other);

	struct FNameCase
	{
		const TCHAR* Slate;
		/** The name the Take Recorder gives the take, which the recorder must save. */
		const TCHAR* TakeName;
	};
	const FNameCase Cases[] = {
		// A package name holds no ".": the take is named with "_".
		{TEXT("Shot.1"), TEXT("Shot_1_01")},
		{TEXT("Scene"), TEXT("Scene_01_2")},
	};
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	float X = 0.f;
	for (const FNameCase& Case : Cases)
	{
		UTakeMetaData* Pending = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel()->GetTakeMetaData();
		Pending->SetSlate(Case.Slate);
		Pending->SetTakeNumber(1);
		ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(Case.Slate) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(Recorder->GetNextFilename(), Case.TakeName);
		X += 100.f;
		Camera->SetActorLocation(FVector(X, 0.f, 0.f));
		Engine.StepFrames(2);
		const FString SavedName = FString(Case.TakeName) + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
		ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(Case.Slate) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *SavedName), TEXT("LogNorvoVirtualProduction"))) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SavedName + TEXT(".uasset"))));

		// The saved take is this one: the camera where this take saw it.
		const ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
		ASSERT_NE(Saved, nullptr) << TCHAR_TO_UTF8(*SavedName);
		ASSERT_EQ(Saved->GetMovieScene()->GetSpawnableCount(), 1);
		FMovieSceneFloatChannel* LocationXChannel = LocationX(Saved->GetMovieScene(), Saved->GetMovieScene()->GetSpawnable(0).GetGuid());
		ASSERT_NE(LocationXChannel, nullptr);
		EXPECT_FLOAT_EQ(LocationXChannel->GetValues().Last().Value, X) << TCHAR_TO_UTF8(Case.Slate);
		Engine.StepFrames(1);
	}
	EXPECT_EQ(Other->GetMovieScene()->GetSpawnableCount(), 0) << "the other sequence is left as it was";
}

TEST_F(TakeRecording, ATakesNameAndSavedFileCarryItsWholeSlate)
{
	struct FSlateCase
	{
		const TCHAR* Slate;
		/** The take's name: what a package, object or file name cannot hold, "/" among it, becomes "_". */
		const TCHAR* TakeName;
	};
	const FSlateCase Cases[] = {
		{TEXT("Scene 2/A"), TEXT("Scene_2_A_01")},
		// The next take of the slate is numbered on from it.
		{TEXT("Scene 2/A"), TEXT("Scene_2_A_02")},
		// Slates that differ before their "/" give takes and files of names of their own.
		{TEXT("X/A"), TEXT("X_A_01")},
		{TEXT("Y/A"), TEXT("Y_A_01")},
		{TEXT("C:\\Shots\\B"), TEXT("C__Shots_B_01")},
		{TEXT("Shot.1"), TEXT("Shot_1_01")},
		{TEXT("Int. \"Kitchen\" (1)"), TEXT("Int___Kitchen___1__01")},
		{TEXT("A?B*C|D<E>F"), TEXT("A_B_C_D_E_F_01")},
		{TEXT("Take #1 & 2!"), TEXT("Take__1___2__01")},
		{TEXT("[Wide]~{2}@Stage'"), TEXT("_Wide___2__Stage__01")},
	};
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel();
	TSet<FString> SavedFiles;
	for (const FSlateCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Slate));
		if (Panel->GetTakeMetaData()->GetSlate() != Case.Slate)
		{
			Panel->GetTakeMetaData()->SetSlate(Case.Slate);
			Panel->GetTakeMetaData()->SetTakeNumber(1);
		}
		Log.Clear();
		ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_EQ(Recorder->GetNextFilename(), Case.TakeName);
		EXPECT_FALSE(Log.Contains(TEXT("The Take Recorder records the take as"))) << "the take is named as foretold";
		EXPECT_EQ(Panel->GetTakeMetaData()->GetSlate(), Case.Slate) << "the panel keeps the slate as it was typed";
		Engine.StepFrames(2);
		const FString SavedName = FString(Case.TakeName) + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
		ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());

		const FString SavedFile = FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SavedName + TEXT(".uasset"));
		EXPECT_TRUE(FPaths::FileExists(SavedFile)) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *SavedName), TEXT("LogNorvoVirtualProduction"))) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_FALSE(SavedFiles.Contains(SavedFile)) << "a file of its own";
		SavedFiles.Add(SavedFile);
		// The saved take keeps the slate as it was typed.
		const ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
		ASSERT_NE(Saved, nullptr);
		const UTakeMetaData* SavedMetaData = Saved->FindMetaData<UTakeMetaData>();
		ASSERT_NE(SavedMetaData, nullptr);
		EXPECT_EQ(SavedMetaData->GetSlate(), Case.Slate);
		Engine.StepFrames(1);
	}
	// Nothing was filed in a folder named by a part of a slate, neither a recorded take nor a saved one.
	TArray<FString> SavedFolders;
	IFileManager::Get().FindFiles(SavedFolders, *FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), TEXT("*")), false, true);
	EXPECT_EQ(SavedFolders, TArray<FString>());
	const FString RecordedFolder = FString::Printf(TEXT("/Game/Cinematics/Takes/%s"), *Today());
	TArray<FAssetData> Recorded;
	IAssetRegistry::GetChecked().GetAssetsByPath(FName(*RecordedFolder), Recorded, true);
	EXPECT_EQ(Recorded.Num(), UE_ARRAY_COUNT(Cases));
	for (const FAssetData& Take : Recorded)
	{
		EXPECT_EQ(Take.PackagePath.ToString(), RecordedFolder) << TCHAR_TO_UTF8(*Take.PackageName.ToString());
	}
}

TEST_F(TakeRecording, ASavedTakeNeverReplacesAnotherOfItsName)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(2);

	// Another editor of the project saves a take under the very name this one is to be saved under.
	const FString Folder = FPaths::Combine(ContentDir(), TEXT("Takes"), Today());
	const FString Name = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	const FString StartTimecode = UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode()).Replace(TEXT("-"), TEXT(":"));
	const FString OthersFile = FPaths::Combine(Folder, Name + TEXT(".uasset"));
	const FString OthersText = TEXT("another editor's take");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Folder, true));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(OthersText, *OthersFile));

	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(ReadText(OthersFile), OthersText);
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, Name + TEXT("_2.uasset"))));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s_2.uasset"), *Today(), *Name), TEXT("LogNorvoVirtualProduction"))) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("A take named %s is saved already: this take is saved as %s_2"), *Name, *Name), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));
	// Its metadata file states the take's own start timecode, not the number after it.
	TArray<FString> MetadataFiles;
	IFileManager::Get().FindFiles(MetadataFiles, *FPaths::Combine(Folder, TEXT("*_") + Name + TEXT("_2.txt")), true, false);
	ASSERT_EQ(MetadataFiles.Num(), 1);
	const FString Metadata = ReadText(FPaths::Combine(Folder, MetadataFiles[0]));
	EXPECT_TRUE(Metadata.Contains(TEXT("\r\nStart Timecode: ") + StartTimecode + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Metadata);
}

TEST_F(TakeRecording, ATakeCancelledInTheTakeRecorderEndsWithNothingSavedAndTheNextStartRecords)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	Engine.StepFrames(3);
	const FString Cancelled = Recorder->GetNextFilename();

	// The operator cancels the take in the Take Recorder: the plugin's take ends with it, the disk recorders stop.
	UTakeRecorderBlueprintLibrary::CancelRecording();
	EXPECT_FALSE(Recorder->IsTakeRecording());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The take %s was cancelled in the Take Recorder: nothing of it is saved"), *Cancelled), TEXT("LogNorvoVirtualProduction"),
		ELogVerbosity::Display)) << TCHAR_TO_UTF8(*Log.Dump());
	ASSERT_FALSE(DiskRecorder.GetCommands().empty());
	EXPECT_EQ(DiskRecorder.GetCommands().back(), "stop");
	Engine.StepFrames(2);

	// A stop pressed afterwards says what became of the take, and is no error.
	EXPECT_FALSE(UNorvoFunctionLibrary::StopNorvoRecorder());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("The take %s was cancelled in the Take Recorder: there is nothing to stop"), *Cancelled), TEXT("LogNorvoVirtualProduction"),
		ELogVerbosity::Display)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProduction")), 0) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Log.Contains(TEXT("Take saved to"))) << "nothing of the cancelled take is saved";
	EXPECT_FALSE(FPaths::DirectoryExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today())));

	// The next start records a take, saved at its stop; a stop with no take is again just that.
	ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Recorder->IsTakeRecording());
	Engine.StepFrames(3);
	ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
	const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today(), SavedName + TEXT(".uasset")))) << TCHAR_TO_UTF8(*Log.Dump());
	Log.Clear();
	EXPECT_FALSE(Recorder->StopRecordActor(false));
	EXPECT_TRUE(Log.Contains(TEXT("No take is being recorded: there is nothing to stop"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning));
}

namespace
{
	/** A take is recorded whose file stands for another engine's, then the take that meets that engine's save starts. */
	class TakeSaveRace : public FTakeRecordingFixture
	{
	protected:
		void SetUp() override
		{
			FTakeRecordingFixture::SetUp();
			UNorvoRecorder* Recorder = UNorvoRecorder::Get();
			Folder = FPaths::Combine(ContentDir(), TEXT("Takes"), Today());
			ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
			Engine.StepFrames(2);
			Template = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
			ASSERT_TRUE(UNorvoFunctionLibrary::StopNorvoRecorder()) << TCHAR_TO_UTF8(*Log.Dump());
			TemplateText = NorvoTakeRecordingTest::ReadText(FPaths::Combine(Folder, Template + TEXT(".uasset")));
			Engine.StepFrames(1);
			ASSERT_TRUE(StartTake()) << TCHAR_TO_UTF8(*Log.Dump());
			Engine.StepFrames(2);
			Name = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
		}

		/** The other engine's take saved under Taken. */
		FString OthersTextFor(const FString& Taken) const
		{
			return TemplateText.Replace(*Template, *Taken, ESearchCase::CaseSensitive);
		}

		FString Folder;
		FString Template;
		FString TemplateText;
		/** The name the running take is saved under unless another has it. */
		FString Name;
	};
}

TEST_F(TakeSaveRace, ANameAnotherEngineSavesWhileThisOneSavesIsItsAndThisTakeTakesTheNextFree)
{
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	UNorvoFunctionLibrary::AddTakeMetaData(TEXT("Cam A"), TEXT("this engine's take"));
	const FString StartTimecode = Recorder->GetLastTimecode();

	// Another engine saves a take under each of the first two names this take gets, once this engine found the name
	// free and made its copy under it, before that copy is written.
	TMap<FString, FString> OthersTexts;
	const FString DayPath = FString::Printf(TEXT("/Game/Takes/%s/"), *Today());
	const FDelegateHandle Added = IAssetRegistry::GetChecked().OnAssetAdded().AddLambda([&](const FAssetData& Asset)
	{
		const FString Taken = Asset.AssetName.ToString();
		if (Asset.IsAssetLoaded() && Asset.PackagePath.ToString() + TEXT("/") == DayPath && OthersTexts.Num() < 2 && !OthersTexts.Contains(Taken))
		{
			const FString Text = OthersTextFor(Taken);
			OthersTexts.Add(Taken, Text);
			FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Folder, Taken + TEXT(".uasset")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		}
	});
	const bool bStopped = UNorvoFunctionLibrary::StopNorvoRecorder();
	IAssetRegistry::GetChecked().OnAssetAdded().Remove(Added);
	ASSERT_TRUE(bStopped) << TCHAR_TO_UTF8(*Log.Dump());

	// The other engine's takes are as it wrote them; this one is saved under the third name, with its own metadata.
	ASSERT_EQ(OthersTexts.Num(), 2) << TCHAR_TO_UTF8(*Log.Dump());
	ASSERT_TRUE(OthersTexts.Contains(Name) && OthersTexts.Contains(Name + TEXT("_2"))) << TCHAR_TO_UTF8(*Log.Dump());
	for (const TPair<FString, FString>& Others : OthersTexts)
	{
		EXPECT_EQ(ReadText(FPaths::Combine(Folder, Others.Key + TEXT(".uasset"))), Others.Value) << TCHAR_TO_UTF8(*Others.Key);
		EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("Cam A_") + Others.Key + TEXT(".txt")))) << "no metadata file under another's take";
		EXPECT_EQ(FindPackage(nullptr, *(DayPath + Others.Key)), nullptr) << "nothing of this engine's stays under another's name";
		const FAssetData Known = IAssetRegistry::GetChecked().GetAssetByObjectPath(FName(*(DayPath + Others.Key + TEXT(".") + Others.Key)));
		EXPECT_TRUE(Known.IsValid() && !Known.IsAssetLoaded()) << "the registry knows the other engine's take from its file";
	}
	const FString Saved = Name + TEXT("_3");
	const FString SavedText = ReadText(FPaths::Combine(Folder, Saved + TEXT(".uasset")));
	EXPECT_TRUE(SavedText.Contains(TEXT("this engine's take"))) << TCHAR_TO_UTF8(*SavedText.Left(3000));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Another engine saved a take as %s while this one was saving its own under that name: this take is saved as %s_2"), *Name, *Name),
		TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s.uasset"), *Today(), *Saved), TEXT("LogNorvoVirtualProduction"))) << TCHAR_TO_UTF8(*Log.Dump());
	const FString Metadata = ReadText(FPaths::Combine(Folder, TEXT("Cam A_") + Saved + TEXT(".txt")));
	EXPECT_TRUE(Metadata.Contains(TEXT("\r\nStart Timecode: ") + StartTimecode + TEXT("\r\n"))) << TCHAR_TO_UTF8(*Metadata);
	EXPECT_TRUE(Metadata.EndsWith(TEXT("\r\nthis engine's take\r\n"))) << TCHAR_TO_UTF8(*Metadata);
	ULevelSequence* Take = FindObject<ULevelSequence>(nullptr, *(DayPath + Saved + TEXT(".") + Saved));
	ASSERT_NE(Take, nullptr);
	EXPECT_FALSE(Take->GetOutermost()->IsDirty());
	EXPECT_TRUE(IAssetRegistry::GetChecked().GetAssetByObjectPath(FName(*Take->GetPathName())).IsValid());
	// Nothing is left of the writes that lost their names.
	TArray<FString> Leftovers;
	IFileManager::Get().FindFiles(Leftovers, *(Folder / TEXT("*.saving")), true, false);
	EXPECT_EQ(Leftovers.Num(), 0);
}

namespace
{
	/**
	 * The engine's file layer, where another engine saves a take under a name the moment this one has looked and found
	 * it free: the first look at Filename answers as the disk did, then the other engine's file is there.
	 */
	class FFileLayerWhereAnotherEngineSavesAfterALook : public FTestForwardingPlatformFile
	{
	public:
		FFileLayerWhereAnotherEngineSavesAfterALook(IPlatformFile& InLower, const FString& InFilename, const FString& InText)
			: FTestForwardingPlatformFile(InLower)
			, Filename(InFilename)
			, Text(InText)
		{
		}

		bool bSaved = false;

		const TCHAR* GetName() const override { return TEXT("AnotherEngineSavesAfterALook"); }

		bool FileExists(const TCHAR* Name) override
		{
			const bool bExists = FTestForwardingPlatformFile::FileExists(Name);
			if (!bSaved && FPaths::IsSamePath(Name, Filename))
			{
				bSaved = true;
				FFileHelper::SaveStringToFile(Text, *Filename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
			}
			return bExists;
		}

	private:
		FString Filename;
		FString Text;
	};
}

// The engine copies no asset over a package on disk: a take another engine saves between this engine's look at the
// name and its copy makes the copy go to the next free name.
TEST_F(TakeSaveRace, ANameAnotherEngineSavesRightAfterThisOneFoundItFreeIsItsAndThisTakeTakesTheNextFree)
{
	const FString OthersFile = FPaths::ConvertRelativePathToFull(FPaths::Combine(Folder, Name + TEXT(".uasset")));
	const FString OthersText = OthersTextFor(Name);
	FFileLayerWhereAnotherEngineSavesAfterALook AnotherEngine(FPlatformFileManager::Get().GetPlatformFile(), OthersFile, OthersText);
	FPlatformFileManager::Get().SetPlatformFile(AnotherEngine);
	const bool bStopped = UNorvoFunctionLibrary::StopNorvoRecorder();
	FPlatformFileManager::Get().RemovePlatformFile(&AnotherEngine);
	ASSERT_TRUE(AnotherEngine.bSaved) << "the name was looked at";
	ASSERT_TRUE(bStopped) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_EQ(ReadText(OthersFile), OthersText);
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, Name + TEXT("_2.uasset"))));
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("Cam A_") + Name + TEXT("_2.txt"))));
	EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("Cam A_") + Name + TEXT(".txt"))));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Take saved to Takes/%s/%s_2.uasset"), *Today(), *Name), TEXT("LogNorvoVirtualProduction"))) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(TakeRecording, ATakeThatRecordedNothingIsNotSavedAndItsStopSaysWhy)
{
	struct FEmptyCase
	{
		const TCHAR* Name;
		/** Frames between the start and the stop. */
		int32 Frames;
		bool bCameraGone;
		const TCHAR* Reason;
	};
	const FEmptyCase Cases[] = {
		{TEXT("stopped before its first frame"), 0, false, TEXT("has no recorded frame: it was stopped before the Take Recorder began recording it")},
		// The Take Recorder's source is left without its actor: the take records no actor at all.
		{TEXT("a source without its actor"), 5, true, TEXT("recorded nothing: no source of the Take Recorder had an actor to record ('Reset Take Recorder' to record the stage's cameras)")},
	};
	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	for (const FEmptyCase& Case : Cases)
	{
		if (Case.bCameraGone)
		{
			Camera->Destroy();
			CollectGarbage(RF_NoFlags);
		}
		Log.Clear();
		// Through the headless module, as a remote controller records a take.
		ASSERT_TRUE(UNorvoHeadlessFunctionLibrary::SetRecord(true)) << TCHAR_TO_UTF8(Case.Name) << TCHAR_TO_UTF8(*Log.Dump());
		Engine.StepFrames(Case.Frames);
		EXPECT_FALSE(UNorvoHeadlessFunctionLibrary::SetRecord(false)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(Recorder->IsTakeRecording());
		EXPECT_TRUE(Log.Contains(Case.Reason, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(Case.Name) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_FALSE(Log.Contains(TEXT("Take saved to"))) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(FPaths::DirectoryExists(FPaths::Combine(ContentDir(), TEXT("Takes"), Today()))) << TCHAR_TO_UTF8(Case.Name);
		Engine.StepFrames(1);
	}
}

TEST_F(TakeRecording, AResetDuringPlayRecordsTheLevelsCamerasInTakesDuringAndAfterPlay)
{
	ASSERT_TRUE(Engine.StartPlayInEditor());
	UNorvoMultiCameraManager::Get()->ReloadCameras();
	const TArray<AActor*> Cameras = UNorvoMultiCameraManager::Get()->GetCameras();
	ASSERT_EQ(Cameras.Num(), 1);
	ASSERT_TRUE(Cameras[0]->GetWorld()->IsPlayInEditor()) << "the stage's cameras are the play session's while it plays";
	Editor().ResetTakeRecorder();
	const UTakeRecorderSources* Sources = UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel()->GetSources();
	ASSERT_EQ(Sources->GetSources().Num(), 1);
	EXPECT_EQ(UTakeRecorderActorSource::GetSourceActor(Sources->GetSources()[0]), Camera) << "the source records the level's camera";

	UNorvoRecorder* Recorder = UNorvoRecorder::Get();
	const auto RecordTakeOf = [&](AActor* Moved, float X)
	{
		if (!StartTake())
		{
			return FString(TEXT("<not started>"));
		}
		Moved->SetActorLocation(FVector(X, 0.f, 0.f));
		Engine.StepFrames(2);
		const FString SavedName = Recorder->GetNextFilename() + TEXT("_") + UNorvoRecorder::SafeTimecodeString(Recorder->GetLastTimecode());
		EXPECT_TRUE(UNorvoHeadlessFunctionLibrary::SetRecord(false)) << TCHAR_TO_UTF8(*Log.Dump());
		Engine.StepFrames(1);
		return SavedName;
	};
	const auto LastX = [](const FString& SavedName)
	{
		const ULevelSequence* Saved = FindObject<ULevelSequence>(nullptr, *FString::Printf(TEXT("/Game/Takes/%s/%s.%s"), *Today(), *SavedName, *SavedName));
		UMovieScene* MovieScene = Saved ? Saved->GetMovieScene() : nullptr;
		FMovieSceneFloatChannel* Channel = MovieScene && MovieScene->GetSpawnableCount() == 1 ? LocationX(MovieScene, MovieScene->GetSpawnable(0).GetGuid()) : nullptr;
		return Channel && Channel->GetNumKeys() > 0 ? Channel->GetValues().Last().Value : -1.f;
	};

	// During play the take records the play session's camera, which is the one that moves.
	const FString DuringPlay = RecordTakeOf(EditorUtilities::GetSimWorldCounterpartActor(Camera), 40.f);
	EXPECT_FLOAT_EQ(LastX(DuringPlay), 40.f) << TCHAR_TO_UTF8(*DuringPlay);
	ASSERT_TRUE(Engine.StopPlayInEditor());

	// After play, the level's camera: every later take still records it.
	const FString AfterPlay = RecordTakeOf(Camera, 70.f);
	EXPECT_FLOAT_EQ(LastX(AfterPlay), 70.f) << TCHAR_TO_UTF8(*AfterPlay) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Log.Contains(TEXT("recorded nothing")));
}
