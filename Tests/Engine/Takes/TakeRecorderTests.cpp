#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Camera/CameraActor.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "Editor.h"
#include "FileHelpers.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/IConsoleManager.h"
#include "ITakeRecorderModule.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "MovieScene.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Recorder/TakeRecorderPanel.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "TakeMetaData.h"
#include "TakePreset.h"
#include "TakeRecorderActorSource.h"
#include "TakeRecorderSettings.h"
#include "TakeRecorderSources.h"
#include "TakesCoreBlueprintLibrary.h"
#include "TakesTestFixtures.h"
#include "TakesTestProject.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

namespace
{
	/** Every recorder's events, in order, from the moment it is made. */
	class FRecorderEvents
	{
	public:
		FRecorderEvents()
		{
			InitializedHandle = UTakeRecorder::OnRecordingInitialized().AddLambda([this](UTakeRecorder* Recorder)
			{
				Events.Add(TEXT("Initialized"));
				Recorder->OnRecordingStarted().AddLambda([this](UTakeRecorder*) { Events.Add(TEXT("Started")); });
				Recorder->OnRecordingStopped().AddLambda([this](UTakeRecorder*) { Events.Add(TEXT("Stopped")); });
				Recorder->OnRecordingFinished().AddLambda([this](UTakeRecorder* Finished) { Events.Add(TEXT("Finished ") + GetNameSafe(Finished->GetSequence())); });
				Recorder->OnRecordingCancelled().AddLambda([this](UTakeRecorder*) { Events.Add(TEXT("Cancelled")); });
			});
		}
		~FRecorderEvents() { UTakeRecorder::OnRecordingInitialized().Remove(InitializedHandle); }

		TArray<FString> Events;

	private:
		FDelegateHandle InitializedHandle;
	};

	class TakeRecorderTest : public FTakesTestFixture
	{
	protected:
		void SetUp() override
		{
			FTakesTestFixture::SetUp();
			Camera = FindActor<ACameraActor>(Engine().GetEditorWorld(), TEXT("StudioCamera"));
			ASSERT_NE(Camera, nullptr);
		}

		/** The panel, open, recording the studio camera. */
		UTakeRecorderPanel* OpenPanelWithCamera()
		{
			UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::OpenTakeRecorderPanel();
			if (Panel)
			{
				UTakeRecorderActorSource::AddSourceForActor(Camera, Panel->GetSources());
			}
			return Panel;
		}

		/** Steps frames until the active recorder records (the countdown and the sources' preparation take frames). */
		bool StepUntilRecording()
		{
			return Engine().StepFramesUntil([]() { UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder(); return Recorder && Recorder->GetState() == ETakeRecorderState::Started; }, 10);
		}

		ACameraActor* Camera = nullptr;
		FLogCapture Log;
	};

	FMovieSceneFloatChannel* TransformChannel(UMovieScene* MovieScene, const FGuid& Binding, int32 Index)
	{
		UMovieScene3DTransformTrack* Track = MovieScene ? MovieScene->FindTrack<UMovieScene3DTransformTrack>(Binding) : nullptr;
		UMovieScene3DTransformSection* Section = Track && Track->GetAllSections().Num() == 1 ? Cast<UMovieScene3DTransformSection>(Track->GetAllSections()[0]) : nullptr;
		return Section ? Section->GetChannelProxy().GetChannel<FMovieSceneFloatChannel>(Index) : nullptr;
	}
}

TEST_F(TakeRecorderTest, RecordsTheCameraFrameByFrameIntoANewTakeAndRaisesItsEvents)
{
	EXPECT_EQ(UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel(), nullptr) << "no panel before its tab opens";
	UTakeRecorderPanel* Panel = OpenPanelWithCamera();
	ASSERT_NE(Panel, nullptr);
	EXPECT_EQ(UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel(), Panel);
	EXPECT_EQ(Panel->GetMode(), ETakeRecorderPanelMode::NewRecording);
	ASSERT_NE(Panel->GetTakeMetaData(), nullptr);
	EXPECT_EQ(Panel->GetTakeMetaData()->GetSlate(), TEXT("Scene"));
	EXPECT_EQ(Panel->GetTakeMetaData()->GetTakeNumber(), 1);
	Panel->GetTakeMetaData()->SetSlate(TEXT("Shot_A"));
	FText Reason;
	ASSERT_TRUE(Panel->CanStartRecording(Reason)) << TCHAR_TO_UTF8(*Reason.ToString());

	FRecorderEvents Recorded;
	Panel->StartRecording();
	EXPECT_TRUE(UTakeRecorderBlueprintLibrary::IsRecording());
	ASSERT_TRUE(StepUntilRecording());
	const int32 Frames = 6;
	for (int32 Frame = 1; Frame < Frames; ++Frame)
	{
		Camera->SetActorLocation(FVector(100.f * Frame, 0.f, 50.f));
		Camera->SetActorRotation(FRotator(0.f, 170.f + 5.f * Frame, 0.f));
		Engine().StepFrames(1);
	}
	Panel->StopRecording();
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());

	ULevelSequence* Take = Panel->GetLastRecordedLevelSequence();
	ASSERT_NE(Take, nullptr);
	EXPECT_EQ(Take->GetPathName(), FString::Printf(TEXT("/Game/Cinematics/Takes/%s/Shot_A_01.Shot_A_01"), *TodayFolder()));
	const TArray<FString> ExpectedEvents = {TEXT("Initialized"), TEXT("Started"), TEXT("Stopped"), TEXT("Finished Shot_A_01")};
	EXPECT_EQ(Recorded.Events, ExpectedEvents);

	UMovieScene* MovieScene = Take->GetMovieScene();
	ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
	const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(0);
	EXPECT_EQ(Spawnable.GetName(), TEXT("Studio Camera"));
	ASSERT_NE(Cast<ACameraActor>(Spawnable.GetObjectTemplate()), nullptr);

	// One key a frame from the take's first frame, the timecode when it started, at the tick resolution.
	UTakeMetaData* MetaData = Take->FindMetaData<UTakeMetaData>();
	ASSERT_NE(MetaData, nullptr);
	const FFrameRate TickResolution = MovieScene->GetTickResolution();
	EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(25, 1)) << "a take plays at the timecode's rate";
	const int32 TicksPerFrame = TickResolution.Numerator / TickResolution.Denominator / 25;
	const int32 FirstFrame = MetaData->GetTimecodeIn().ToFrameNumber(FFrameRate(25, 1)).Value * TicksPerFrame;
	EXPECT_GE(MetaData->GetTimecodeIn().Hours, 10);
	FMovieSceneFloatChannel* LocationX = TransformChannel(MovieScene, Spawnable.GetGuid(), 0);
	FMovieSceneFloatChannel* Yaw = TransformChannel(MovieScene, Spawnable.GetGuid(), 5);
	ASSERT_NE(LocationX, nullptr);
	ASSERT_NE(Yaw, nullptr);
	ASSERT_EQ(LocationX->GetNumKeys(), Frames);
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		EXPECT_EQ(LocationX->GetTimes()[Frame].Value, FirstFrame + Frame * TicksPerFrame) << Frame;
		EXPECT_FLOAT_EQ(LocationX->GetValues()[Frame].Value, 100.f * Frame) << Frame;
	}
	// The yaw passes 180 degrees without jumping back by 360.
	EXPECT_FLOAT_EQ(Yaw->GetValues()[Frames - 1].Value, 195.f);
	EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(FirstFrame), FFrameNumber(FirstFrame + Frames * TicksPerFrame)));

	UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(MovieScene->GetCameraCutTrack());
	ASSERT_NE(Cuts, nullptr);
	ASSERT_EQ(Cuts->GetAllSections().Num(), 1);
	UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0]);
	EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), Spawnable.GetGuid());
	EXPECT_EQ(Cut->GetRange(), MovieScene->GetPlaybackRange());

	EXPECT_EQ(MetaData->GetSlate(), TEXT("Shot_A"));
	EXPECT_EQ(MetaData->GetTakeNumber(), 1);
	EXPECT_TRUE(MetaData->IsLocked());
	EXPECT_EQ(MetaData->GetDuration(), FFrameTime(Frames));
	EXPECT_EQ(MetaData->GetFrameRate(), FFrameRate(25, 1));
	EXPECT_EQ(MetaData->GetLevelPath(), TEXT("/Game/Maps/Studio.Studio:PersistentLevel"));
	EXPECT_EQ(MetaData->GetTimecodeOut().ToFrameNumber(FFrameRate(25, 1)).Value - MetaData->GetTimecodeIn().ToFrameNumber(FFrameRate(25, 1)).Value, Frames - 1);
	EXPECT_NE(Take->FindMetaData<UTakeRecorderSources>(), nullptr) << "the take keeps the sources it was recorded with";

	// The registry knows the take, in memory, with its tags; the panel's next take moved on.
	const FAssetData Found = IAssetRegistry::Get()->GetAssetByObjectPath(FName(*Take->GetPathName()));
	ASSERT_TRUE(Found.IsValid());
	EXPECT_EQ(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_Slate), TEXT("Shot_A"));
	EXPECT_EQ(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_TakeNumber), TEXT("1"));
	EXPECT_EQ(IAssetRegistry::Get()->GetAssetByObjectPath(FName(*FString::Printf(TEXT("LevelSequence'%s'"), *Take->GetPathName()))), Found) << "a path may name its class";
	TArray<FAssetData> InFolder;
	IAssetRegistry::Get()->GetAssetsByPath(FName(*(TEXT("/Game/Cinematics/Takes/") + TodayFolder())), InFolder);
	EXPECT_EQ(InFolder, TArray<FAssetData>({Found})) << "the day's take folder";
	EXPECT_EQ(Panel->GetTakeMetaData()->GetTakeNumber(), 2);
	EXPECT_FALSE(Panel->GetTakeMetaData()->IsLocked());
	EXPECT_EQ(UTakesCoreBlueprintLibrary::ComputeNextTakeNumber(TEXT("Shot_A")), 2);
	EXPECT_EQ(UTakesCoreBlueprintLibrary::ComputeNextTakeNumber(TEXT("shot_a")), 1) << "slates are told apart by case";
	EXPECT_TRUE(Take->GetOutermost()->IsDirty()) << "the take is not written until it is saved";
}

TEST_F(TakeRecorderTest, DuringPlayTheTakeFollowsThePlayWorldsActorAndSavedTakesKeepTheirTagsAcrossARestart)
{
	ASSERT_TRUE(Engine().StartPlayInEditor());
	ACameraActor* PlayCamera = FindActor<ACameraActor>(Engine().GetPlayWorld(), TEXT("StudioCamera"));
	ASSERT_NE(PlayCamera, nullptr);
	UTakeRecorderPanel* Panel = OpenPanelWithCamera();
	ASSERT_NE(Panel, nullptr);
	Panel->StartRecording();
	ASSERT_TRUE(StepUntilRecording());
	PlayCamera->SetActorLocation(FVector(0.f, 42.f, 0.f));
	Engine().StepFrames(2);
	Panel->StopRecording();
	ASSERT_TRUE(Engine().StopPlayInEditor());

	ULevelSequence* Take = Panel->GetLastRecordedLevelSequence();
	ASSERT_NE(Take, nullptr);
	UMovieScene* MovieScene = Take->GetMovieScene();
	ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
	FMovieSceneFloatChannel* LocationY = TransformChannel(MovieScene, MovieScene->GetSpawnable(0).GetGuid(), 1);
	ASSERT_NE(LocationY, nullptr);
	EXPECT_FLOAT_EQ(LocationY->GetValues().Last().Value, 42.f) << "the play world's camera moved, not the level's";
	EXPECT_FLOAT_EQ(Camera->GetActorLocation().Y, 0.f);

	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Take->GetOutermost()}, true));
	const FString TakeFile = FPaths::Combine(ContentDir(), TEXT("Cinematics/Takes"), TodayFolder(), TEXT("Scene_01.uasset"));
	ASSERT_TRUE(FPaths::FileExists(TakeFile));
	const FString ObjectPath = Take->GetPathName();

	// A new editor on the saved project finds the take and its tags by scanning, without loading it.
	const FString SavedProject = Engine().GetProjectDir();
	Engine().Shutdown();
	FEngineTestOptions Options = TakesTestProjectOptions();
	Options.SourceProjectDir = SavedProject;
	FScopedTestEngine Restarted(Options);
	ASSERT_TRUE(Restarted.IsRunning());
	const FAssetData Found = IAssetRegistry::Get()->GetAssetByObjectPath(FName(*ObjectPath));
	ASSERT_TRUE(Found.IsValid()) << TCHAR_TO_UTF8(*ObjectPath);
	EXPECT_FALSE(Found.IsAssetLoaded());
	EXPECT_EQ(Found.AssetClass, FName(TEXT("LevelSequence")));
	EXPECT_EQ(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_Slate), TEXT("Scene"));
	EXPECT_EQ(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_TakeNumber), TEXT("1"));
	EXPECT_FALSE(Found.GetTagValueRef(UTakeMetaData::AssetRegistryTag_TimecodeIn).IsEmpty());
	// The panel of the new editor goes on from the takes it finds.
	UTakeRecorderPanel* NewPanel = UTakeRecorderBlueprintLibrary::OpenTakeRecorderPanel();
	ASSERT_NE(NewPanel, nullptr);
	EXPECT_EQ(NewPanel->GetTakeMetaData()->GetTakeNumber(), 2);
	Restarted.Shutdown();
}

TEST_F(TakeRecorderTest, RefusesWhatItCannotRecordWithTheReason)
{
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::OpenTakeRecorderPanel();
	ASSERT_NE(Panel, nullptr);
	FText Reason;
	EXPECT_FALSE(Panel->CanStartRecording(Reason));
	EXPECT_EQ(Reason.ToString(), TEXT("There are no sources to record from."));
	Panel->StartRecording();
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	EXPECT_TRUE(Log.Contains(TEXT("There are no sources to record from."), TEXT("LogTakeRecorder"), ELogVerbosity::Error));

	UTakeRecorderSource* Source = UTakeRecorderActorSource::AddSourceForActor(Camera, Panel->GetSources());
	ASSERT_NE(Source, nullptr);
	EXPECT_EQ(UTakeRecorderActorSource::AddSourceForActor(Camera, Panel->GetSources()), Source) << "one source per actor";
	Source->bEnabled = false;
	EXPECT_FALSE(Panel->CanStartRecording(Reason));
	EXPECT_EQ(Reason.ToString(), TEXT("No source is enabled."));
	Source->bEnabled = true;

	// Reviewing a take or editing a preset: nothing records until a new take is set up.
	ULevelSequence* Reviewed = NewObject<ULevelSequence>(GetTransientPackage());
	Reviewed->Initialize();
	Panel->SetupForViewing(Reviewed);
	EXPECT_EQ(Panel->GetMode(), ETakeRecorderPanelMode::ReviewingRecording);
	EXPECT_FALSE(Panel->CanStartRecording(Reason));
	Panel->ClearPendingTake();
	EXPECT_EQ(Panel->GetMode(), ETakeRecorderPanelMode::NewRecording);
	EXPECT_TRUE(Panel->CanStartRecording(Reason)) << "the pending take kept its sources";
	Panel->SetupForEditing(NewObject<UTakePreset>(GetTransientPackage()));
	EXPECT_EQ(Panel->GetMode(), ETakeRecorderPanelMode::EditingPreset);
	EXPECT_FALSE(Panel->CanStartRecording(Reason));
	Panel->NewTake();

	// One take at a time; a second recorder refuses to start.
	FRecorderEvents Recorded;
	Panel->StartRecording();
	ASSERT_TRUE(UTakeRecorderBlueprintLibrary::IsRecording());
	EXPECT_FALSE(Panel->CanStartRecording(Reason));
	EXPECT_EQ(Reason.ToString(), TEXT("A recording is currently in progress."));
	UTakeRecorder* Second = NewObject<UTakeRecorder>(GetTransientPackage());
	FText InitializeError;
	EXPECT_FALSE(Second->Initialize(Panel->GetLevelSequence(), Panel->GetSources(), Panel->GetTakeMetaData(), UTakeRecorderBlueprintLibrary::GetDefaultParameters(), &InitializeError));
	EXPECT_EQ(InitializeError.ToString(), TEXT("A recording is currently in progress."));

	// Stopped before its first frame, a take is thrown away rather than left empty.
	ULevelSequence* Cancelled = UTakeRecorder::GetActiveRecorder()->GetSequence();
	const FString CancelledPath = Cancelled->GetPathName();
	Panel->StopRecording();
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	const TArray<FString> ExpectedEvents = {TEXT("Initialized"), TEXT("Cancelled")};
	EXPECT_EQ(Recorded.Events, ExpectedEvents);
	EXPECT_FALSE(IAssetRegistry::Get()->GetAssetByObjectPath(FName(*CancelledPath)).IsValid());
	EXPECT_EQ(Panel->GetLastRecordedLevelSequence(), nullptr);
	// Its name is free again: the next take of the slate and number takes it.
	EXPECT_EQ(FindObject<ULevelSequence>(nullptr, *CancelledPath), nullptr);
	Panel->StartRecording();
	ASSERT_TRUE(UTakeRecorderBlueprintLibrary::IsRecording());
	EXPECT_EQ(UTakeRecorder::GetActiveRecorder()->GetSequence()->GetPathName(), CancelledPath);
	Panel->StopRecording();

	// A closed panel does nothing, and its tab is gone.
	TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(ITakeRecorderModule::TakeRecorderTabName));
	ASSERT_TRUE(Tab.IsValid());
	Tab->RequestCloseTab();
	EXPECT_FALSE(Panel->IsPanelOpen());
	EXPECT_EQ(UTakeRecorderBlueprintLibrary::GetTakeRecorderPanel(), nullptr);
	Panel->StartRecording();
	EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
}

TEST_F(TakeRecorderTest, TheBlueprintLibraryRecordsFromItsOwnSourcesAndRaisesTheScriptEvents)
{
	UTakeRecorderSources* Sources = NewObject<UTakeRecorderSources>(GetTransientPackage());
	UTakeRecorderActorSource* Source = Sources->AddSource<UTakeRecorderActorSource>();
	Source->Target = Camera;
	Source->RecordType = ETakeRecorderActorRecordType::Possessable;
	UTakeMetaData* MetaData = UTakeMetaData::CreateFromDefaults(GetTransientPackage(), NAME_None);
	MetaData->SetSlate(TEXT("Insert"));
	MetaData->SetTakeNumber(12);
	FTakeRecorderParameters Parameters = UTakeRecorderBlueprintLibrary::GetDefaultParameters();
	Parameters.Project.bStartAtCurrentTimecode = false;
	Parameters.User.bSaveRecordedAssets = true;

	UTakeRecorder* Recorder = UTakeRecorderBlueprintLibrary::StartRecording(nullptr, {Source}, MetaData, Parameters);
	ASSERT_NE(Recorder, nullptr);
	EXPECT_EQ(UTakeRecorderBlueprintLibrary::GetActiveRecorder(), Recorder);
	ASSERT_TRUE(StepUntilRecording());
	Engine().StepFrames(3);
	UTakeRecorderBlueprintLibrary::StopRecording();

	ULevelSequence* Take = Recorder->GetSequence();
	ASSERT_NE(Take, nullptr);
	EXPECT_EQ(Take->GetName(), TEXT("Insert_12"));
	UMovieScene* MovieScene = Take->GetMovieScene();
	EXPECT_EQ(MovieScene->GetSpawnableCount(), 0);
	ASSERT_EQ(MovieScene->GetPossessableCount(), 1);
	EXPECT_EQ(Take->GetBoundObjectPath(MovieScene->GetPossessable(0).GetGuid()), FSoftObjectPath(Camera));
	EXPECT_EQ(UE::MovieScene::DiscreteInclusiveLower(MovieScene->GetPlaybackRange()), FFrameNumber(0)) << "without the timecode the take starts at frame 0";
	// A still camera keeps only the keys that bound its stillness.
	FMovieSceneFloatChannel* LocationZ = TransformChannel(MovieScene, MovieScene->GetPossessable(0).GetGuid(), 2);
	ASSERT_NE(LocationZ, nullptr);
	EXPECT_EQ(LocationZ->GetNumKeys(), 2);
	// Saved as it finished, as the user's settings asked.
	EXPECT_FALSE(Take->GetOutermost()->IsDirty());
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(ContentDir(), TEXT("Cinematics/Takes"), TodayFolder(), TEXT("Insert_12.uasset"))));
}

TEST_F(TakeRecorderTest, ATakeStartsAtItsTimecodeWheneverThatTickIsAFrameNumberAndStopsAtTheLastOne)
{
	// 25000 ticks a second, too fine for a day at 25 frames a second: its int32 frame numbers end at 23:51:39.
	IConsoleVariable* TickResolution = IConsoleManager::Get().FindConsoleVariable(TEXT("LevelSequence.DefaultTickResolution"));
	ASSERT_NE(TickResolution, nullptr);
	const FString TickResolutionBefore = TickResolution->GetString();
	// Set as the plugin sets it, from the console: an earlier console setting outranks one set by code.
	TickResolution->Set(TEXT("25000fps"), ECVF_SetByConsole);
	UTakeRecorderPanel* Panel = OpenPanelWithCamera();
	ASSERT_NE(Panel, nullptr);

	struct FCase
	{
		FTimecode Start;
		/** The frames the take runs for when nothing stops it. */
		int32 Frames;
		int32 FirstFrame;
		/** The take's keys: one a frame, from its first frame on (fewer where it stopped at the last tick). */
		int32 Keys;
		/** The end of its playback range. */
		int32 EndFrame;
		/** What the log warns of, if anything. */
		const TCHAR* Warning;
	};
	const FCase Cases[] = {
		{FTimecode(16, 45, 51, 12, false), 2, 1508787000, 3, 1508790000, nullptr},
		// No room is asked for beyond the first frame.
		{FTimecode(23, 30, 0, 0, false), 2, 2115000000, 3, 2115003000, nullptr},
		// Four frames up to the last tick, 2147483647: the take stops there rather than wrap, and ends on that tick.
		{FTimecode(23, 51, 39, 5, false), 10, 2147480000, 4, MAX_int32, TEXT("reached the last frame its tick resolution can count; it stops.")},
		// Past the last tick: frame 0, and the log says why.
		{FTimecode(23, 51, 39, 9, false), 2, 0, 3, 3000, TEXT("beyond the int32 frame numbers a sequence counts; the take starts at frame 0.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Start.ToString()));
		Log.Clear();
		Panel->StartRecording();
		ASSERT_TRUE(Engine().StepFramesUntil([]() { UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder(); return Recorder && Recorder->GetState() == ETakeRecorderState::TickingAfterPre; }, 10));
		// The engine clock of the next frame reads the case's timecode, which the take starts from.
		const double Seconds = FFrameRate(25, 1).AsSeconds(FFrameTime(Case.Start.ToFrameNumber(FFrameRate(25, 1))));
		FApp::SetCurrentTime(Seconds - FApp::GetDeltaTime());
		// The camera moves every frame, so each frame keeps its key.
		for (int32 Frame = 0; Frame <= Case.Frames; ++Frame)
		{
			Camera->SetActorLocation(FVector(100.f * Frame, 0.f, 0.f));
			Engine().StepFrames(1);
		}
		Panel->StopRecording();
		EXPECT_EQ(UTakeRecorder::GetActiveRecorder(), nullptr);

		ULevelSequence* Take = Panel->GetLastRecordedLevelSequence();
		ASSERT_NE(Take, nullptr);
		UMovieScene* MovieScene = Take->GetMovieScene();
		EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(25000, 1));
		EXPECT_EQ(Take->FindMetaData<UTakeMetaData>()->GetTimecodeIn(), Case.Start);
		EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(Case.FirstFrame), FFrameNumber(Case.EndFrame)));
		ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
		FMovieSceneFloatChannel* LocationX = TransformChannel(MovieScene, MovieScene->GetSpawnable(0).GetGuid(), 0);
		ASSERT_NE(LocationX, nullptr);
		ASSERT_EQ(LocationX->GetNumKeys(), Case.Keys);
		for (int32 Key = 0; Key < Case.Keys; ++Key)
		{
			EXPECT_EQ(LocationX->GetTimes()[Key].Value, Case.FirstFrame + Key * 1000) << Key;
		}
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning, TEXT("LogTakeRecorder")), Case.Warning ? 1 : 0) << TCHAR_TO_UTF8(*Log.Dump());
		if (Case.Warning)
		{
			EXPECT_TRUE(Log.Contains(Case.Warning, TEXT("LogTakeRecorder"), ELogVerbosity::Warning)) << TCHAR_TO_UTF8(*Log.Dump());
		}
	}
	TickResolution->Set(*TickResolutionBefore, ECVF_SetByConsole);
}

TEST_F(TakeRecorderTest, TheSlateGoesIntoTheTakesPathAsItIsAndATakeNeverOverwritesAnEarlierOne)
{
	UTakeMetaData* MetaData = UTakeMetaData::CreateFromDefaults(GetTransientPackage(), NAME_None);
	MetaData->SetTimestamp(FDateTime(2024, 3, 5, 14, 7, 9));
	MetaData->SetSlate(TEXT("Int. \"Kitchen\" 1:2"));
	MetaData->SetTakeNumber(3);
	EXPECT_EQ(MetaData->GenerateAssetPath(TEXT("{year}-{month}-{day}/{hour}{minute}{second}/{slate}_{take}")), TEXT("2024-03-05/140709/Int. \"Kitchen\" 1:2_03"));

	UTakeRecorderSources* Sources = NewObject<UTakeRecorderSources>(GetTransientPackage());
	UTakeRecorderActorSource::AddSourceForActor(Camera, Sources);
	auto Record = [&]() -> FString
	{
		UTakeRecorder* Recorder = UTakeRecorderBlueprintLibrary::StartRecording(nullptr, Sources->GetSourcesCopy(), MetaData, UTakeRecorderBlueprintLibrary::GetDefaultParameters());
		if (!Recorder)
		{
			return FString();
		}
		EXPECT_TRUE(StepUntilRecording());
		Recorder->Stop();
		return Recorder->GetSequence()->GetOutermost()->GetName();
	};

	// Characters a package name cannot hold refuse the take, each of them, and say why.
	const TCHAR* const Refused[] = {TEXT("Int. Kitchen"), TEXT("Shot A"), TEXT("C:Shot"), TEXT("A\\B"), TEXT("Shot#1"), TEXT("Take's")};
	for (const TCHAR* Slate : Refused)
	{
		Log.Clear();
		MetaData->SetSlate(Slate);
		EXPECT_EQ(Record(), FString()) << TCHAR_TO_UTF8(Slate);
		EXPECT_TRUE(Log.Contains(TEXT("is not a valid take path: A long package name cannot hold any of the characters"), TEXT("LogTakeRecorder"), ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
		EXPECT_FALSE(UTakeRecorderBlueprintLibrary::IsRecording());
	}

	// A "/" files the take in a folder named by the slate's first part; a name taken gets "_2".
	MetaData->SetSlate(TEXT("X/A"));
	MetaData->SetTakeNumber(3);
	TArray<FString> Names = {Record(), Record()};
	EXPECT_EQ(Names[0], FString::Printf(TEXT("/Game/Cinematics/Takes/%s/X/A_03"), *TodayFolder()));
	EXPECT_EQ(Names[1], Names[0] + TEXT("_2"));
}

TEST_F(TakeRecorderTest, SettingASlateStartsItAgainAtTakeOneUntilTheTakeIsLocked)
{
	UTakeMetaData* MetaData = UTakeMetaData::CreateFromDefaults(GetTransientPackage(), NAME_None);
	MetaData->SetSlate(TEXT("Scene"));
	MetaData->SetTakeNumber(14);
	MetaData->SetSlate(TEXT("Scene 2"));
	EXPECT_EQ(MetaData->GetSlate(), TEXT("Scene 2"));
	EXPECT_EQ(MetaData->GetTakeNumber(), 1);
	// The same slate set again starts again too.
	MetaData->SetTakeNumber(14);
	MetaData->SetSlate(TEXT("Scene 2"), false);
	EXPECT_EQ(MetaData->GetTakeNumber(), 1);

	MetaData->SetTakeNumber(14);
	MetaData->Lock();
	MetaData->SetSlate(TEXT("Other"));
	EXPECT_EQ(MetaData->GetSlate(), TEXT("Scene 2"));
	EXPECT_EQ(MetaData->GetTakeNumber(), 14);
}

TEST_F(TakeRecorderTest, ThePanelOpensOnTheLastOpenedPresetReadBackFromItsFile)
{
	// A preset recording the studio camera with its own slate, written to disk and dropped from memory.
	UPackage* Package = CreatePackage(TEXT("/Game/Presets/StudioTake"));
	UTakePreset* Preset = NewObject<UTakePreset>(Package, TEXT("StudioTake"), RF_Public | RF_Standalone);
	ULevelSequence* PresetSequence = Preset->GetOrCreateLevelSequence();
	UTakeRecorderActorSource::AddSourceForActor(Camera, PresetSequence->FindOrAddMetaData<UTakeRecorderSources>());
	PresetSequence->FindOrAddMetaData<UTakeMetaData>()->SetSlate(TEXT("Wide"));
	ASSERT_TRUE(UEditorLoadingAndSavingUtils::SavePackages({Package}, false));
	ForEachObjectWithOuter(Package, [](UObject* Object) { Object->ClearFlags((EObjectFlags)(RF_Standalone | RF_Public)); Object->MarkPendingKill(); }, true);
	Package->Rename(TEXT("/Temp/ForgottenPreset"), nullptr, REN_DontCreateRedirectors);
	Package->MarkPendingKill();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);

	GetMutableDefault<UTakeRecorderUserSettings>()->LastOpenedPreset = FSoftObjectPath(TEXT("/Game/Presets/StudioTake.StudioTake"));
	UTakeRecorderPanel* Panel = UTakeRecorderBlueprintLibrary::OpenTakeRecorderPanel();
	ASSERT_NE(Panel, nullptr);
	ASSERT_NE(Panel->GetSources(), nullptr);
	ASSERT_EQ(Panel->GetSources()->GetSources().Num(), 1);
	EXPECT_EQ(UTakeRecorderActorSource::GetSourceActor(Panel->GetSources()->GetSources()[0]), Camera);
	EXPECT_EQ(Panel->GetTakeMetaData()->GetSlate(), TEXT("Wide"));
	EXPECT_NE(Panel->GetTakePreset()->GetOuter(), FindPackage(nullptr, TEXT("/Game/Presets/StudioTake"))) << "the panel records from a copy";

	Panel->StartRecording();
	ASSERT_TRUE(StepUntilRecording());
	Panel->StopRecording();
	ASSERT_NE(Panel->GetLastRecordedLevelSequence(), nullptr);
	EXPECT_EQ(Panel->GetLastRecordedLevelSequence()->GetName(), TEXT("Wide_01"));
}
