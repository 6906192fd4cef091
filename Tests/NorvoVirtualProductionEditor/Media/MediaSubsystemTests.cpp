/*
 * Runs the media editor subsystem end to end on an editor engine started per test over simulated
 * capture cards, checking its queries, events, log lines and files on disk. Each test spawns
 * cameras and hands them to the subsystem through the multi-camera manager's broadcast
 * (AnnounceCamera), then steps frames until the bundle plays, captures or locks. Derived fixtures
 * pick another card description through GetCaptureCards, which RestartEngine passes on the command
 * line, so a whole test runs on those cards. Tests that need a second start copy what this run
 * wrote into the project source or a temp folder, since a restarted engine begins from the project
 * as it was made.
 */
#include "CoreMinimal.h"
#include "BlackmagicCustomTimeStep.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraProgram.h"
#include "INorvoVirtualProduction.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoVirtualProductionSettings.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "LevelEditorViewport.h"
#include "LogCapture.h"
#include "Media/NorvoMediaIOBundle.h"
#include "MediaCapture.h"
#include "MediaPlayer.h"
#include "Media/MediaTestSupport.h"
#include "MediaTexture.h"
#include "Media/NorvoMediaEditorSubsystem.h"
#include "Viewports/NorvoVPEditorSubsystem.h"
#include "SEditorViewport.h"
#include "Slate/SceneViewport.h"
#include "StandInCaptureCards.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include "Viewports/NorvoLevelViewportClient.h"
#include "Viewports/NorvoViewportLayoutEntity.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
	// Adds subsystem shortcuts and an event log to the media fixture; gtest builds a new fixture
	// for each test, so Events starts empty in each.
	class MediaSubsystemTest : public FNorvoMediaTest
	{
	protected:
		// Looks the subsystem up on every call and dereferences it unchecked, so it may only be
		// used while Engine runs; after RestartEngine it reaches the new engine's subsystem.
		UNorvoMediaEditorSubsystem& Media() { return *UNorvoMediaEditorSubsystem::Get(); }

		/** Every event of the subsystem, in order, as text. */
		void RecordEvents()
		{
			// Each lambda appends one line per broadcast, so Events keeps the order in which the
			// subsystem fired them; tests match these strings literally.
			Media().OnBundleInitialised().AddLambda([this]() { Events.Add(TEXT("Initialised")); });
			// The enum and the bool are printed as integers: a signal whose value is 2 with bOn
			// true gives "Playing 2 1", the text the end-to-end test looks for.
			Media().OnBundlePlayingChanged().AddLambda([this](ENorvoMediaIOSignal Signal, bool bOn) { Events.Add(FString::Printf(TEXT("Playing %d %d"), (int32)Signal, bOn)); });
			Media().OnBundleCapturingChanged().AddLambda([this](ENorvoMediaIOSignal Signal, bool bOn) { Events.Add(FString::Printf(TEXT("Capturing %d %d"), (int32)Signal, bOn)); });
			Media().OnBundleSynchronizedStateChanged().AddLambda([this](ENorvoMediaCustomTimeStepSynchronizationState State) { Events.Add(FString::Printf(TEXT("Sync %d"), (int32)State)); });
		}

		/** The active camera's video plays, captures and is genlocked. */
		bool VideoRuns()
		{
			// All three must hold at once; tests pass this as the predicate to StepFramesUntil so
			// they stop stepping on the first frame where the whole chain runs.
			return Media().IsPlaying(ENorvoMediaIOSignal::Fill) && Media().IsCapturing(ENorvoMediaIOSignal::Fill) && Media().IsSynchronized();
		}

		/** Collects what was deleted, as the editor does on its timer, and runs frames after it. */
		void CollectAndStep()
		{
			// The asset library only marks deleted assets; their objects go away on this
			// collection, and the three frames after it let the subsystem see that they are gone.
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
			Engine->StepFrames(3);
		}

		// Reads the simulated card's counters for the port the bundle's output is configured on.
		FStandInCaptureCardOutputStats OutputStats(ENorvoMediaIOSignal Signal)
		{
			// FindOutput is dereferenced unchecked, so this needs a bundle that has an output for
			// the signal.
			const FMediaIOConnection Connection = Media().GetBundle()->FindOutput(Signal)->GetOutputConfiguration().MediaConfiguration.MediaConnection;
			// Stats are keyed by vendor, device identifier and port, the same triple the output's
			// media connection names.
			return FStandInCaptureCards::Get().GetOutputStats(EStandInCaptureCardVendor::Blackmagic, Connection.Device.DeviceIdentifier, Connection.PortIdentifier);
		}

		// Filled only after RecordEvents is called; tests that never call it leave it empty.
		TArray<FString> Events;
	};

	class WrongFormatMediaTest : public MediaSubsystemTest
	{
	protected:
		// RestartEngine, called from SetUp, reads this, so every test of this fixture starts on
		// the "WrongFormat" card description.
		FString GetCaptureCards() const override { return TEXT("WrongFormat"); }
	};

	class FailingGenlockMediaTest : public MediaSubsystemTest
	{
	protected:
		// Same as above with the "GenlockFails" description.
		FString GetCaptureCards() const override { return TEXT("GenlockFails"); }
	};
}

// With no camera announced, no bundle exists, and each query returns its fallback instead of
// failing.
TEST_F(MediaSubsystemTest, BeforeAnyCameraEveryQueryAnswersItsNothingBuiltValue)
{
	// The device check works from the card description alone, before any bundle exists.
	EXPECT_TRUE(Media().IsMediaDeviceValid()) << "the default card offers the project's format";
	EXPECT_FALSE(Media().HasBundle());
	EXPECT_EQ(Media().GetInputCardString(), TEXT("Invalid"));
	EXPECT_EQ(Media().GetOutputFormatString(ENorvoMediaIOSignal::Fill), TEXT("Invalid"));
	EXPECT_EQ(Media().GetInputFrameRate(ENorvoMediaIOSignal::Fill), FFrameRate());
	EXPECT_FALSE(Media().IsPlaying(ENorvoMediaIOSignal::Fill));
	EXPECT_FALSE(Media().IsSynchronizing());
	EXPECT_EQ(Media().GetCustomTimeStep(), nullptr);
	EXPECT_EQ(Media().GetMediaTexture(ENorvoMediaIOSignal::Default), nullptr);
	EXPECT_FALSE(Media().IsMediaSystemValid());
	// The frame rate comes from the project even without a bundle: 25000/1000 is 25 frames per
	// second.
	EXPECT_EQ(Media().GetFrameRate(), FFrameRate(25000, 1000));
	// No camera, nothing to restart: the controls do nothing.
	Media().RestartAll();
	Media().StopOutputs();
}

TEST_F(MediaSubsystemTest, TheActiveCamerasVideoRunsOnTheCardEndToEnd)
{
	// The pane is opened before the camera is announced, because starting the output's capture
	// looks for an open viewport of this type; without it the capture fails, as the test further
	// down shows.
	OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
	RecordEvents();
	FLogCapture Log;
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	// The bundle is built during the broadcast itself: the asserts that follow run without
	// stepping a frame.
	AnnounceCamera(Camera);
	ASSERT_TRUE(Media().HasBundle());
	ASSERT_TRUE(Media().IsMediaSystemValid());
	// Initialisation is the first event recorded, ahead of any playing, capturing or sync change.
	EXPECT_EQ(Events[0], TEXT("Initialised"));
	EXPECT_TRUE(Media().IsActiveCameraAllowed());

	// Allows up to 20 frames for input, output and genlock to come up together.
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsPlaying(ENorvoMediaIOSignal::Fill) && Media().IsCapturing(ENorvoMediaIOSignal::Fill) && Media().IsSynchronized(); }, 20));
	// Five extra frames so the frame counters checked below can pass 3.
	Engine->StepFrames(5);

	// The fill input plays into the texture the camera's materials show.
	UMediaTexture* Texture = Media().GetMediaTexture(ENorvoMediaIOSignal::Default);
	ASSERT_NE(Texture, nullptr);
	EXPECT_GT(Texture->GetStandInFramesShown(), 3);
	EXPECT_EQ(Media().GetInputFormatString(ENorvoMediaIOSignal::Fill), TEXT("1080p25"));
	EXPECT_EQ(Media().GetInputFrameRate(ENorvoMediaIOSignal::Default), FFrameRate(25, 1));
	EXPECT_EQ(Media().GetInputCardString(), TEXT("Stand-in Quad SDI"));

	// The Fill output viewport shows the camera, at the output's size, and the card receives every frame of it.
	const UNorvoVPEditorSubsystem* EditorSubsystem = UNorvoVPEditorSubsystem::Get();
	EXPECT_EQ(EditorSubsystem->GetActiveFillCamera().Get(), Camera);
	FNorvoLevelViewportClient* Client = EditorSubsystem->GetLayoutEntities().FindRef(TEXT("NorvoFillOutputViewport"))->GetNorvoViewportClient();
	EXPECT_EQ(Client->GetActiveActorLock().Get(), Camera);
	EXPECT_EQ(Client->CameraName, TEXT("CameraAR"));
	// The viewport is sized to the output's 1920x1080 rather than to the pane, so the card gets
	// full frames.
	EXPECT_EQ(Client->GetEditorViewportWidget()->GetSceneViewport()->GetSizeXY(), FIntPoint(1920, 1080));
	const FStandInCaptureCardOutputStats Stats = OutputStats(ENorvoMediaIOSignal::Default);
	EXPECT_TRUE(Stats.bOpen);
	EXPECT_GT(Stats.FramesReceived, 3);
	// No frame the card received was refused for its size or format.
	EXPECT_EQ(Stats.FramesRefused, 0);
	EXPECT_EQ(Stats.LastFrameSize, FIntPoint(1920, 1080));

	// The engine runs on the card's genlock.
	EXPECT_EQ(GEngine->GetCustomTimeStep(), Media().GetCustomTimeStep());
	EXPECT_TRUE(Media().GetCustomTimeStep()->IsA<UBlackmagicCustomTimeStep>());
	EXPECT_FALSE(Media().IsSynchronizing());
	EXPECT_TRUE(Events.Contains(TEXT("Playing 2 1")));
	EXPECT_TRUE(Events.Contains(TEXT("Capturing 2 1")));
	// IndexOfByKey gives INDEX_NONE (-1) when an event is absent; if the state the test calls
	// Synchronized never arrived, Synchronized is -1 and the EXPECT_GT below fails.
	const int32 Synchronizing = Events.IndexOfByKey(TEXT("Sync 3"));
	const int32 Synchronized = Events.IndexOfByKey(TEXT("Sync 2"));
	EXPECT_NE(Synchronizing, INDEX_NONE);
	EXPECT_GT(Synchronized, Synchronizing);
	// Each start of an element logs one line; the strings name the Default signal even though the
	// queries above used Fill.
	for (const TCHAR* Line : {TEXT("Video input Default playing."), TEXT("Video output Default capturing."), TEXT("Genlock Synchronized.")})
	{
		EXPECT_TRUE(Log.Contains(Line)) << TCHAR_TO_UTF8(Line);
	}

	// The same camera again, or one that is gone, changes nothing.
	Events.Reset();
	AnnounceCamera(Camera);
	// A null camera is ignored: the active camera stays the one set before.
	AnnounceCamera(nullptr);
	Engine->StepFrames(2);
	EXPECT_EQ(Media().GetActiveCamera().Get(), Camera);
	// Only new Capturing and Initialised events count as change; other events are not checked
	// here.
	EXPECT_FALSE(Events.ContainsByPredicate([](const FString& Event) { return Event.StartsWith(TEXT("Capturing")) || Event.StartsWith(TEXT("Initialised")); }));
}

TEST_F(MediaSubsystemTest, PlayInEditorStopsTheOutputsAndTheyStartAgainASecondAfterItEnds)
{
	OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 10));

	ASSERT_TRUE(Engine->StartPlayInEditor());
	// Starting play restarts the outputs, and they come back within 10 frames rendering the play
	// world in realtime.
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 10)) << "restarted when play starts";
	const FNorvoLevelViewportClient* Client = UNorvoVPEditorSubsystem::Get()->GetLayoutEntities().FindRef(TEXT("NorvoFillOutputViewport"))->GetNorvoViewportClient();
	EXPECT_EQ(Client->GetWorld(), GEditor->PlayWorld);
	EXPECT_TRUE(Client->IsRealtime());

	ASSERT_TRUE(Engine->StopPlayInEditor());
	// Checked right after StopPlayInEditor with no frame stepped: ending play stops the output at
	// once.
	EXPECT_FALSE(Media().IsCapturing(ENorvoMediaIOSignal::Fill)) << "stopped when play ends";
	EXPECT_EQ(Client->GetActiveActorLock().Get(), Camera) << "back on the editor's camera";
	// WaitUntil waits up to 5 seconds of wall-clock time, stepping one frame per poll, because the
	// restart after play waits about a second rather than a number of frames.
	EXPECT_TRUE(Engine->WaitUntil([this]() { Engine->StepFrames(1); return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 5.0)) << "and running again a second later";
}

// An editor slow to settle after play makes its camera active again only after the outputs' restart, which finds the
// play world's camera gone: the outputs wait, and start with the camera made active next.
TEST_F(MediaSubsystemTest, OutputsWhoseRestartAfterPlayFoundNoCameraStartWithTheNextActiveCamera)
{
	OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 10));
	ASSERT_TRUE(Engine->StartPlayInEditor());
	// A camera of the play world becomes active, so the outputs run on it until play ends.
	AnnounceCamera(SpawnNamedActor(GEditor->PlayWorld, ANorvoCameraAR::StaticClass(), TEXT("PlayCameraAR")));
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 10));

	// The editor settles slowly: its camera is made active long after the second the outputs wait.
	UNorvoMultiCameraManager* Manager = UNorvoMultiCameraManager::Get();
	// The delay is saved so it can be restored before the editor camera is announced by hand.
	const int32 SwitchDelay = Manager->CameraSwitchFrameDelay;
	// 1000 frames keeps the manager from making its camera active while the outputs wait to
	// restart, so the restart finds no camera.
	Manager->CameraSwitchFrameDelay = 1000;
	FLogCapture Log;
	ASSERT_TRUE(Engine->StopPlayInEditor());
	// Pumps the game thread until the waiting message is logged, within 10 seconds; on failure the
	// whole log is printed.
	ASSERT_TRUE(Engine->WaitUntil([this, &Log]() { Engine->PumpGameThread(); return Log.Contains(TEXT("The video outputs start again once a camera is active.")); }, 10.0)) << TCHAR_TO_UTF8(*Log.Dump());
	EXPECT_FALSE(Media().IsCapturing(ENorvoMediaIOSignal::Fill));
	// Waiting for the editor to settle is no failure: nothing is logged as one.
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error, TEXT("LogNorvoVirtualProductionEditor")), 0) << TCHAR_TO_UTF8(*Log.Dump());
	Manager->CameraSwitchFrameDelay = SwitchDelay;
	// The next active camera starts the outputs that were left waiting.
	AnnounceCamera(Camera);
	EXPECT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsCapturing(ENorvoMediaIOSignal::Fill); }, 10)) << TCHAR_TO_UTF8(*Log.Dump());
}

// No output pane is opened here, so the output has no viewport to capture.
TEST_F(MediaSubsystemTest, AnOutputWithoutItsViewportFailsToStartWithANotice)
{
	FLogCapture Log;
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	Engine->StepFrames(3);
	// The input starts anyway: only the output needs a viewport.
	EXPECT_TRUE(Media().IsPlaying(ENorvoMediaIOSignal::Fill)) << "the input does not need the viewport";
	EXPECT_FALSE(Media().IsCapturing(ENorvoMediaIOSignal::Fill));
	// The notice is logged exactly once, not once per frame stepped.
	EXPECT_EQ(Log.Count(TEXT("The media capture failed to start. Check Output Log for details!")), 1);
	EXPECT_FALSE(UNorvoVPEditorSubsystem::Get()->HasViewportLayoutEntity(ENorvoMediaIOSignal::Fill));
	// The log the notice sends the operator to says why.
	EXPECT_EQ(Log.Count(TEXT("The media output Output cannot start capturing: no viewport of the type Norvo Fill Output is open"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error), 1) << TCHAR_TO_UTF8(*Log.Dump());
}

// Recreation is only requested during the run; the media folder goes at the next start.
TEST_F(MediaSubsystemTest, RecreationDeletesTheMediaFolderAtTheNextStart)
{
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	// The folder the media assets are written to, under the project's content.
	const FString MediaFolder = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media"));
	ASSERT_TRUE(IFileManager::Get().DirectoryExists(*MediaFolder));
	FLogCapture Log;
	// Recreate writes its request to the save slot checked below and asks for a restart, leaving
	// every file in place.
	Media().Recreate();
	EXPECT_EQ(Log.Count(TEXT("Please restart the engine to apply new settings")), 1);
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(*MediaFolder)) << "nothing is deleted before the restart";

	// The next start: the project as this run left it (content and save slot).
	const FString SaveSlot = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames/NorvoMediaSaveSlot.sav"));
	ASSERT_TRUE(IFileManager::Get().FileExists(*SaveSlot));
	// A restarted engine starts from the project as made for the test, so the save slot is kept
	// outside it and put back by BeforeInit.
	FTestTempDirectory Kept;
	const FString KeptSlot = FPaths::Combine(UTF8_TO_TCHAR(Kept.Path().c_str()), TEXT("NorvoMediaSaveSlot.sav"));
	// IFileManager::Copy takes the destination first: this copies the slot into the kept folder.
	ASSERT_EQ(IFileManager::Get().Copy(*KeptSlot, *SaveSlot), COPY_OK);
	const FString NextProject = UTF8_TO_TCHAR(Project.SourceDir().c_str());
	// Puts one media asset into the project source so the next start has a media folder to delete.
	ASSERT_EQ(IFileManager::Get().Copy(*FPaths::Combine(NextProject, TEXT("Content/Norvo/Media/Input/Player.uasset")), *FPaths::Combine(MediaFolder, TEXT("Input/Player.uasset"))), COPY_OK);
	// Created before the restart so it also holds the new engine's start-up lines.
	FLogCapture NextLog;
	RestartEngine([KeptSlot]()
	{
		// Copies the kept slot back into the new engine's saved folder, so the next start finds
		// the recreation request.
		IFileManager::Get().Copy(*FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames/NorvoMediaSaveSlot.sav")), *KeptSlot);
	});
	ASSERT_TRUE(Engine && Engine->IsRunning());
	// Two frames are enough for the deletion at start-up to happen.
	Engine->StepFrames(2);
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media"))));
	EXPECT_TRUE(NextLog.Contains(TEXT("Deleted the media assets in /Game/Norvo/Media")));
	ANorvoCameraAR* Again = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Again);
	// A camera announced after the deletion gets a bundle built from freshly made assets.
	EXPECT_TRUE(Media().IsMediaSystemValid()) << "made afresh";
}

// The asset library deletes any asset of the project (Remote Control reaches it): the elements whose assets went stop,
// and the editor runs on.
TEST_F(MediaSubsystemTest, MediaAssetsDeletedWhileTheVideoRunsLeaveTheirElementsStoppedAndTheEditorRunning)
{
	OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
	AnnounceCamera(SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR")));
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return VideoRuns(); }, 20));

	// The genlock's time step first, while the engine runs on it.
	ASSERT_TRUE(UEditorAssetLibrary::DeleteAsset(TEXT("/Game/Norvo/Media/TimeStep/NorvoCustomTimeStep")));
	CollectAndStep();
	EXPECT_FALSE(Media().IsSynchronized());
	EXPECT_FALSE(Media().IsSynchronizing());
	EXPECT_EQ(Media().GetCustomTimeStep(), nullptr);
	EXPECT_EQ(GEngine->GetCustomTimeStep(), nullptr);
	// With the asset gone, restarting the time step gives the engine no time step.
	Media().RestartCustomTimeStep();
	CollectAndStep();
	EXPECT_EQ(GEngine->GetCustomTimeStep(), nullptr) << "nothing is handed to the engine";
	EXPECT_TRUE(Media().IsPlaying(ENorvoMediaIOSignal::Fill)) << "the input's assets are still there";
	EXPECT_TRUE(Media().IsCapturing(ENorvoMediaIOSignal::Fill));

	// Then every other one, with their folder.
	ASSERT_TRUE(UEditorAssetLibrary::DeleteDirectory(TEXT("/Game/Norvo/Media")));
	CollectAndStep();
	// Restarting after the folder is deleted finds no assets, so each element stays stopped and
	// each getter returns null.
	Media().RestartAll();
	CollectAndStep();
	EXPECT_FALSE(Media().IsMediaSystemValid());
	EXPECT_FALSE(Media().IsPlaying(ENorvoMediaIOSignal::Fill));
	EXPECT_FALSE(Media().IsCapturing(ENorvoMediaIOSignal::Fill));
	EXPECT_EQ(Media().GetMediaPlayer(ENorvoMediaIOSignal::Fill), nullptr);
	EXPECT_EQ(Media().GetMediaSource(ENorvoMediaIOSignal::Fill), nullptr);
	EXPECT_EQ(Media().GetMediaOutput(ENorvoMediaIOSignal::Fill), nullptr);
	EXPECT_EQ(Media().GetInputFormatString(ENorvoMediaIOSignal::Fill), TEXT("Invalid config"));
	EXPECT_EQ(Media().GetOutputCardString(), TEXT("Invalid config"));
	// With no configuration left, the input reports the frame rate of a default
	// FMediaIOConfiguration.
	EXPECT_EQ(Media().GetInputFrameRate(ENorvoMediaIOSignal::Fill), FMediaIOConfiguration().MediaMode.FrameRate);
	// The subsystem does not save the deleted assets again from the objects it held.
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media")))) << "nothing saved them back";
}

// At the start after a recreation was asked for, the media folder goes once the asset registry has loaded; the stage's
// camera is announced before that (on the first frame). Its video runs on assets made after the deletion, never on
// the ones deleted.
TEST_F(MediaSubsystemTest, ACameraAnnouncedBeforeTheRecreationsDeletionRunsOnAssetsMadeAfterIt)
{
	AnnounceCamera(SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR")));
	ASSERT_TRUE(Media().IsMediaSystemValid());
	// Recreation is requested while the media assets of this run exist on disk.
	Media().Recreate();

	// The next start: the project as this run left it (the media assets and the save slot that asks for recreation).
	const auto Recursive = std::filesystem::copy_options::recursive;
	FTestTempDirectory Kept;
	const std::filesystem::path KeptSaveGames = std::filesystem::path(Kept.Path()) / "SaveGames";
	std::filesystem::copy(TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"))), KeptSaveGames, Recursive);
	// Copies into the project source, which is what a restarted engine starts from.
	std::filesystem::copy(TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo"))), std::filesystem::path(Project.SourceDir()) / "Content" / "Norvo", Recursive);
	RestartEngine([KeptSaveGames, Recursive]()
	{
		const std::filesystem::path SaveGames = TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames")));
		// The new project may have no SaveGames folder yet, and the recursive copy needs its
		// target to exist.
		std::filesystem::create_directories(SaveGames);
		std::filesystem::copy(KeptSaveGames, SaveGames, Recursive);
	});
	ASSERT_TRUE(Engine && Engine->IsRunning());
	FLogCapture Log;
	OpenOutputPane(UNorvoVPEditorSubsystem::FillViewportTypeName, TEXT("NorvoFillOutputViewport"));
	AnnounceCamera(SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR")));
	// Announced before the deletion at start-up: the bundle is held back rather than built on
	// assets about to go.
	EXPECT_FALSE(Media().HasBundle()) << "no video on assets about to be deleted";

	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return VideoRuns(); }, 20)) << TCHAR_TO_UTF8(*Log.Dump());
	// The deletion must be logged, and its position is where the search for new assets starts.
	const int32 Deleted = Log.Dump().Find(TEXT("Deleted the media assets in /Game/Norvo/Media"));
	ASSERT_NE(Deleted, INDEX_NONE);
	// Find from Deleted returns INDEX_NONE when no asset was created after it, which fails the
	// comparison.
	EXPECT_GT(Log.Dump().Find(TEXT("Created asset"), ESearchCase::IgnoreCase, ESearchDir::FromStart, Deleted), Deleted) << "made again after the deletion";
	CollectAndStep();
	EXPECT_TRUE(Media().IsMediaSystemValid());
	EXPECT_TRUE(VideoRuns());
	EXPECT_EQ(GEngine->GetCustomTimeStep(), Media().GetCustomTimeStep());
	// The time step asset exists on disk again after the deletion.
	EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media/TimeStep/NorvoCustomTimeStep.uasset"))));
}

// A camera the mode does not allow is stored as active but gets no video: restarting everything leaves the bundle as
// the last allowed camera left it (a preview camera in AR would otherwise get Fill and Key inputs of its own).
TEST_F(MediaSubsystemTest, RestartingEverythingDoesNoMediaWorkForACameraTheModeRejects)
{
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	ASSERT_TRUE(Media().IsMediaSystemValid());
	AActor* Preview = SpawnCamera<ANorvoCameraPreview>(TEXT("Preview"));
	// The preview camera is made active although the current mode does not allow it, as the assert
	// below confirms.
	AnnounceCamera(Preview);
	ASSERT_EQ(Media().GetActiveCamera().Get(), Preview);
	ASSERT_FALSE(Media().IsActiveCameraAllowed());

	// Restarting with a rejected camera active keeps the bundle of the AR camera: one input and
	// one output.
	Media().RestartAll();
	Engine->StepFrames(3);
	const TSharedPtr<FNorvoMediaIOBundle> Bundle = Media().GetBundle();
	ASSERT_EQ(Bundle->GetNumInputs(), 1);
	EXPECT_EQ(Bundle->GetInput(0)->GetSignal(), ENorvoMediaIOSignal::Default);
	EXPECT_FALSE(Media().GetHasInput(ENorvoMediaIOSignal::Key));
	ASSERT_EQ(Bundle->GetNumOutputs(), 1);
	EXPECT_EQ(Bundle->GetOutput(0)->GetCamera().GetObject(), Camera);
	// No Key input assets are created for the rejected camera.
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo/Media/Input/Key"))));
	EXPECT_TRUE(Media().IsPlaying(ENorvoMediaIOSignal::Fill)) << "the allowed camera's input plays on";
}

TEST_F(MediaSubsystemTest, TheAssetsOfAnEarlierRunLoadUnchangedAndTheInputPlaysOnAfterPlayInEditor)
{
	AnnounceCamera(SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR")));
	ASSERT_TRUE(Media().IsMediaSystemValid());

	// The next start: the project as this run left it (the media assets and the save slot).
	const auto Recursive = std::filesystem::copy_options::recursive;
	FTestTempDirectory Kept;
	const std::filesystem::path KeptSaveGames = std::filesystem::path(Kept.Path()) / "SaveGames";
	std::filesystem::copy(TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"))), KeptSaveGames, Recursive);
	// As in the recreation test, but no recreation is requested, so the next start should reuse
	// these assets.
	std::filesystem::copy(TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Norvo"))), std::filesystem::path(Project.SourceDir()) / "Content" / "Norvo", Recursive);
	FLogCapture Log;
	RestartEngine([KeptSaveGames, Recursive]()
	{
		const std::filesystem::path SaveGames = TCHAR_TO_UTF8(*FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames")));
		std::filesystem::create_directories(SaveGames);
		std::filesystem::copy(KeptSaveGames, SaveGames, Recursive);
	});
	ASSERT_TRUE(Engine && Engine->IsRunning());
	AnnounceCamera(SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR")));
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Media().IsPlaying(ENorvoMediaIOSignal::Fill); }, 10));
	// The input's player is loaded from the earlier run's package, and no asset is created.
	EXPECT_TRUE(Log.Contains(TEXT("Loaded package /Game/Norvo/Media/Input/Player")));
	EXPECT_FALSE(Log.Contains(TEXT("Created asset"))) << "the earlier run's assets are used";

	ASSERT_TRUE(Engine->StartPlayInEditor());
	// Play starts and stops without frames in between.
	ASSERT_TRUE(Engine->StopPlayInEditor());
	Engine->StepFrames(2);
	EXPECT_TRUE(Media().IsPlaying(ENorvoMediaIOSignal::Fill)) << "the card's picture plays on when play ends";
	// No asset failed to load at any point of the run.
	EXPECT_EQ(Log.Count(TEXT("cannot be read")), 0) << TCHAR_TO_UTF8(*Log.Dump());
}

// Saving is Blueprint-callable, so Remote Control reaches it: it writes an asset of the project's content only.
TEST_F(MediaSubsystemTest, SaveAssetWritesOnlyAssetsOfTheProjectsContent)
{
	// A standalone public object in a /Game package, so it counts as an asset of the project's
	// content.
	UMediaPlayer* Asset = NewObject<UMediaPlayer>(CreatePackage(TEXT("/Game/SaveProbe/Player")), TEXT("Player"), RF_Public | RF_Standalone);
	Media().SaveAsset(TSoftObjectPtr<UObject>(Asset));
	EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(FPaths::ProjectContentDir(), TEXT("SaveProbe/Player.uasset"))));

	FLogCapture Log;
	// The class default object and an object in the transient package are both outside the
	// project's content and must be refused.
	UObject* Refused[] = {GetMutableDefault<UMediaPlayer>(), NewObject<UMediaPlayer>(GetTransientPackage())};
	for (UObject* Object : Refused)
	{
		Media().SaveAsset(TSoftObjectPtr<UObject>(Object));
		// Each refusal logs one warning with the object's path name; the paths differ, so each
		// count is exactly 1.
		EXPECT_EQ(Log.Count(Object->GetPathName() + TEXT(" is not an asset of the project's content: not saved"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Warning), 1);
	}
}

TEST_F(WrongFormatMediaTest, ACardWithoutTheProjectsFormatIsReportedAndTheEditorGoesOn)
{
	// The card description lacks the project's format, which shows before any camera is announced.
	EXPECT_FALSE(Media().IsMediaDeviceValid());
	FLogCapture Log;
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	Engine->StepFrames(3);
	EXPECT_TRUE(Media().HasBundle());
	// The assets exist, but the card gave them nothing to run on: the input says so once and does not play.
	EXPECT_FALSE(Media().GetMediaSource(ENorvoMediaIOSignal::Fill) == nullptr);
	// With no mode from the card, the frame rate is that of a default FMediaIOConfiguration.
	EXPECT_EQ(Media().GetInputFrameRate(ENorvoMediaIOSignal::Fill), FMediaIOConfiguration().MediaMode.FrameRate);
	EXPECT_FALSE(Media().IsPlaying(ENorvoMediaIOSignal::Fill));
	// One notice for the failed open, however many frames run.
	EXPECT_EQ(Log.Count(TEXT("The media failed to open. Check Output Log for details!")), 1);
}

TEST_F(FailingGenlockMediaTest, AGenlockThatFailsIsReportedAndNotSynchronizing)
{
	RecordEvents();
	ANorvoCameraAR* Camera = SpawnCamera<ANorvoCameraAR>(TEXT("CameraAR"));
	AnnounceCamera(Camera);
	// Waits up to 20 frames for the sync event this card's failing genlock leads to.
	ASSERT_TRUE(Engine->StepFramesUntil([this]() { return Events.Contains(TEXT("Sync 1")); }, 20));
	EXPECT_FALSE(Media().IsSynchronized());
	// After the failure the subsystem reports neither synchronised nor synchronising.
	EXPECT_FALSE(Media().IsSynchronizing()) << "a failed lock is not still synchronising";
}

TEST_F(MediaSubsystemTest, TheStudioPreviewsVideoFollowsTheProgramCameraAndAPreKeyerKeyGoesOutOnlyWhenAskedFor)
{
	UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
	const UNorvoVPEditorSubsystem* Viewports = UNorvoVPEditorSubsystem::Get();
	AActor* Preview1 = SpawnCamera<ANorvoCameraPreview>(TEXT("Preview1"));
	AActor* Preview2 = SpawnCamera<ANorvoCameraPreview>(TEXT("Preview2"));
	AActor* Fill1 = SpawnCamera<ANorvoCameraPreKeyerFill>(TEXT("Fill1"));
	AActor* Key1 = SpawnCamera<ANorvoCameraPreKeyerKey>(TEXT("Key1"));
	AActor* Fill2 = SpawnCamera<ANorvoCameraPreKeyerFill>(TEXT("Fill2"));
	AActor* Key2 = SpawnCamera<ANorvoCameraPreKeyerKey>(TEXT("Key2"));
	// Null until the second case spawns the program camera; captured by reference so that case's
	// lambda reads it at check time.
	AActor* Program = nullptr;
	struct FCase
	{
		const char* What;
		ENorvoVirtualProductionMode Mode;
		bool bPreKeyerOutputKey;
		bool bPlaceProgramCamera;
		AActor* Camera;
		AActor* KeyCamera;
		/** The cameras the output viewports follow, and the one whose video the media runs. */
		AActor* ViewportKey;
		// A function rather than a pointer because the program camera exists only once its case
		// has run.
		TFunction<AActor*()> MediaCamera;
		TArray<ENorvoMediaIOSignal> Outputs;
	};
	const FCase Cases[] = {
		{"studio preview without a program camera: no video", ENorvoVirtualProductionMode::ZVP_StudioPreview, true, false, Preview1, nullptr, nullptr,
			[]() -> AActor* { return nullptr; }, {}},
		{"studio preview: the program camera's video", ENorvoVirtualProductionMode::ZVP_StudioPreview, true, true, Preview2, nullptr, nullptr,
			[&Program]() { return Program; }, {}},
		{"pre-keyer, the key not sent: the fill alone", ENorvoVirtualProductionMode::ZVP_PreKeyer, false, false, Fill1, Key1, nullptr,
			[Fill1]() { return Fill1; }, {ENorvoMediaIOSignal::Default}},
		{"pre-keyer, the key sent", ENorvoVirtualProductionMode::ZVP_PreKeyer, true, false, Fill2, Key2, Key2,
			[Fill2]() { return Fill2; }, {ENorvoMediaIOSignal::Fill, ENorvoMediaIOSignal::Key}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Settings->Mode = Case.Mode;
		Settings->bPreKeyerOutputKey = Case.bPreKeyerOutputKey;
		// The subsystem re-reads the mode and the key option only when this event fires, so each
		// case broadcasts it after changing the settings.
		INorvoVirtualProduction::Get().OnTessalySettingsChanged().Broadcast();
		if (Case.bPlaceProgramCamera)
		{
			Program = SpawnCamera<ANorvoCameraProgram>(TEXT("Program"));
			// The manager must reload its cameras to know of the program camera just spawned.
			UNorvoMultiCameraManager::Get()->ReloadCameras();
		}
		AnnounceCamera(Case.Camera, Case.KeyCamera);
		// The viewports always follow the announced camera, even where the media runs on another
		// one or on none.
		EXPECT_EQ(Viewports->GetActiveFillCamera().Get(), Case.Camera) << "the viewports show the camera announced";
		EXPECT_EQ(Viewports->GetActiveKeyCamera().Get(), Case.ViewportKey);
		EXPECT_EQ(Media().GetActiveCamera().Get(), Case.MediaCamera());
		TArray<ENorvoMediaIOSignal> Outputs;
		// Guarded by HasBundle, so a case without a bundle collects no outputs and expects an
		// empty list.
		for (int32 Index = 0; Media().HasBundle() && Index < Media().GetBundle()->GetNumOutputs(); ++Index)
		{
			Outputs.Add(Media().GetBundle()->GetOutput(Index)->GetSignal());
		}
		EXPECT_EQ(Outputs, Case.Outputs);
	}
	// Settings is the class default object changed in place; this puts back the values the loop
	// changed.
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
	Settings->bPreKeyerOutputKey = true;
}
