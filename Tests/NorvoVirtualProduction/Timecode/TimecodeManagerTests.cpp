/*
 * Checks the timecode manager. It turns the LiveLink subjects that tracked cameras follow, and the
 * active camera's video inputs, into source records. It hands them to its timecode synchronizer in
 * record order, video first and subjects after, and from them it reports states, status texts and
 * the master source. The fixture loads LiveLink, registers a test LiveLink source that tests push
 * frames into, and turns timecode sync on with genlock off and jams off while not synchronized.
 * Synchronize and RunVideo bring the editor to a synchronized or a video-playing state by stepping
 * up to 20 frames. A Blueprint listener writes the manager's events into FTimecodeTestHeard, which
 * SetUp clears.
 */
#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "LiveLinkNorvoTypes.h"
#include "LogCapture.h"
#include "MediaPlayer.h"
#include "MediaPlayerTimeSynchronizationSource.h"
#include "MediaTexture.h"
#include "Misc/App.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "NorvoKynmar.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestCameras.h"
#include "NorvoTestLights.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "Timecode/NorvoTimecodeManagerInterface.h"
#include "MediaAssets/ProxyMediaSource.h"
#include "TimecodeSynchronizer.h"
#include "TimecodeTestListeners.h"
#include "TimeSynchronizableMediaSource.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include <gtest/gtest.h>

namespace
{
	/** An editor with the maker's LiveLink source, tracked cameras following its subjects, and the timecode manager. */
	class TimecodeManager : public FNorvoEngineTest
	{
	protected:
		// Captures the log lines that tests check for the manager's errors.
		FLogCapture Log;
		ILiveLinkClient* Client = nullptr;
		// The test's LiveLink source; tests add subjects to it and push frames through it.
		TSharedPtr<FNorvoLiveLinkSource> Source;
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			// The heard events are a single object for the whole process, so they are cleared
			// before each test.
			FTimecodeTestHeard::Get() = FTimecodeTestHeard();
			// The example's LiveLink preset, which the test project holds, would replace the test's source.
			Settings->DefaultLiveLinkPreset.Empty();
			// The LiveLink module must be loaded before its client can be looked up as a modular
			// feature.
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			Client = &IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Source = MakeShared<FNorvoLiveLinkSource>();
			Client->AddSource(Source);
			// Timecode sync on, genlock off, and jams refused while not synchronized: the defaults
			// that tests change from.
			Settings->bHasTimecodeSync = true;
			Settings->bHasGenlockSync = false;
			Settings->bAllowJamWhenNotSynchronized = false;
			// With timecode sync on, the manager has a synchronizer; later steps depend on both
			// existing.
			ASSERT_NE(Manager(), nullptr);
			ASSERT_NE(Manager()->GetTimecodeSynchronizer(), nullptr);
		}

		// The manager singleton, looked up again on every call.
		UNorvoTimecodeManager* Manager() { return UNorvoTimecodeManager::Get(); }

		// Gives the camera an actor name, which the records show as their owner, and points its
		// controller at Subject with the Norvo role so that the manager sees the camera following
		// that subject.
		ANorvoTestTrackedCamera* SpawnTrackedCamera(const TCHAR* Name, const TCHAR* Subject)
		{
			FActorSpawnParameters Parameters;
			Parameters.Name = FName(Name);
			ANorvoTestTrackedCamera* Camera = Engine.GetEditorWorld()->SpawnActor<ANorvoTestTrackedCamera>(Parameters);
			UNorvoLiveLinkComponentController* Controller = Camera->FindComponentByClass<UNorvoLiveLinkComponentController>();
			// EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
			EXPECT_NE(Controller, nullptr);
			Controller->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(Subject));
			Controller->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			return Camera;
		}

		/** A frame of the subject stamped with a timecode at 25 frames a second. */
		void PushTimecodedFrame(const TCHAR* Subject, const FTimecode& Timecode)
		{
			// Good optical tracking and a scene time taken as that timecode at 25 frames per
			// second.
			FLiveLinkNorvoFrameData Frame;
			Frame.TrackingStatus = ENorvoTrackingStatus::OpticalGood;
			Frame.MetaData.SceneTime = FQualifiedFrameTime(Timecode, FFrameRate(25, 1));
			EXPECT_TRUE(Source->PushFrame(FName(Subject), Frame));
		}

		// Looks up the current record for Subject by its name; the guids can change after a
		// refresh, so callers ask for it again each time.
		FGuid GuidOf(const TCHAR* Subject)
		{
			for (const FNorvoSynchronizationSourceData& Record : Manager()->GetSourcesData())
			{
				if (Record.SubjectName.ToString() == Subject)
				{
					return Record.Guid;
				}
			}
			// A missing record fails the test and returns an empty guid, so the caller's own check
			// fails too.
			ADD_FAILURE() << "no record for " << TCHAR_TO_UTF8(Subject);
			return FGuid();
		}

		/** One subject followed by one camera, used for synchronization and synchronized on its timecoded frames. */
		void Synchronize()
		{
			// Order matters: the record exists only after a refresh that follows the subject, the
			// camera and a timecoded frame, and it must be marked as used before a master is
			// picked and synchronization starts.
			ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
			SpawnTrackedCamera(TEXT("CameraA"), TEXT("CamA"));
			PushTimecodedFrame(TEXT("CamA"), FTimecode(10, 0, 0, 0, false));
			Manager()->RefreshSynchronizerSources();
			ASSERT_TRUE(Manager()->SetUseForSynchronization(GuidOf(TEXT("CamA")), true));
			Manager()->UpdateMasterSourceIndex();
			ASSERT_TRUE(Manager()->StartSynchronization());
			ASSERT_TRUE(Engine.StepFramesUntil([this]() { return Manager()->GetSynchronizationState() == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded; }, 20));
		}

		/**
		 * The editor runs the active camera's video on the simulated card in the mode, until every input plays. The
		 * camera follows the subject CamA, so its tracking is the one subject source after the video sources.
		 */
		void RunVideo(ENorvoVirtualProductionMode Mode, UClass* CameraClass)
		{
			// Broadcasting the settings change makes the editor rebuild its video for the new
			// mode.
			Settings->Mode = Mode;
			INorvoVirtualProduction::Get().OnTessalySettingsChanged().Broadcast();
			AActor* Camera = Engine.GetEditorWorld()->SpawnActor(CameraClass, nullptr, nullptr, FActorSpawnParameters());
			UNorvoLiveLinkComponentController* Controller = Camera->FindComponentByClass<UNorvoLiveLinkComponentController>();
			ASSERT_NE(Controller, nullptr);
			Controller->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(TEXT("CamA")));
			Controller->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			// Announcing the camera as the active one starts its video inputs.
			UNorvoMultiCameraManager::Get()->OnActiveCameraChanged().Broadcast(Camera, nullptr);
			// Only the post-keyer mode has a key input that must also play.
			const bool bKey = Mode == ENorvoVirtualProductionMode::ZVP_PostKeyer;
			ASSERT_TRUE(Engine.StepFramesUntil([bKey]()
			{
				bool bFill = false;
				bool bKeyPlaying = false;
				bool bFillCapturing = false;
				bool bKeyCapturing = false;
				// Fills four flags; only the two "playing" flags are used here.
				INorvoVirtualProductionEditor::Get().GetMediaStates(bFill, bKeyPlaying, bFillCapturing, bKeyCapturing);
				return bFill && (!bKey || bKeyPlaying);
			}, 20));
		}

		/** The records of the video sources, in their order, after a refresh. */
		TArray<FNorvoSynchronizationSourceData> RefreshedVideoRecords()
		{
			// Refreshes first, then keeps only the video records, in their order.
			Manager()->RefreshSynchronizerSources();
			return Manager()->GetSourcesData().FilterByPredicate([](const FNorvoSynchronizationSourceData& Record) { return Record.Type == ENorvoSynchronizerDataType::Video; });
		}

		static UTimeSynchronizableMediaSource* MediaSourceOf(const FNorvoSynchronizationSourceData& Record)
		{
			// Null when the record's source is not a media player source or its media source is
			// not time synchronizable, for example a proxy.
			const UMediaPlayerTimeSynchronizationSource* Source = Cast<UMediaPlayerTimeSynchronizationSource>(Record.SynchronizationSource);
			return Source ? Cast<UTimeSynchronizableMediaSource>(Source->MediaSource) : nullptr;
		}

		void TearDown() override
		{
			// The settings object outlives the test, and SetUp does not set the mode, so it is put
			// back to AR here.
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
		}

		UObject* MakeListener()
		{
			// Builds a Blueprint class that implements the manager's listener interface, with each
			// of its three events bound to a recorder. The parameter sizes match the events: one
			// byte for the state, the source array, and two int32 values for the old and new
			// master index.
			UClass* Class = TimecodeTestListeners::MakeBlueprintClass(TEXT("BP_TimecodeManagerListener"), UNorvoTimecodeManagerInterface::StaticClass(), [](UClass* InClass)
				{
					AddNativeFunction(InClass, FNativeFunctionParams{TEXT("SynchronizationEvent"), (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), &TimecodeTestListeners::RecordSyncEvent, (int32)sizeof(uint8), (int32)alignof(uint8)});
					AddNativeFunction(InClass, FNativeFunctionParams{TEXT("SynchronizerSourcesChanged"), (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), &TimecodeTestListeners::RecordSourcesChanged, (int32)sizeof(TArray<FNorvoSynchronizationSourceData>), (int32)alignof(TArray<FNorvoSynchronizationSourceData>)});
					AddNativeFunction(InClass, FNativeFunctionParams{TEXT("MasterSynchronizationSourceIndexChanged"), (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent), &TimecodeTestListeners::RecordMasterChanged, (int32)(2 * sizeof(int32)), (int32)alignof(int32)});
				});
			UObject* Listener = NewObject<UObject>(GetTransientPackage(), Class);
			// Rooted so that garbage collection leaves it alone while registered; each test
			// removes it from the root at the end.
			Listener->AddToRoot();
			return Listener;
		}
	};
}

TEST_F(TimecodeManager, TrackedCamerasSharingASubjectMakeOneSourceAndTheChoicesOutlastARestart)
{
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
	ASSERT_TRUE(Source->AddSubject(TEXT("CamB")));
	SpawnTrackedCamera(TEXT("CameraA"), TEXT("CamA"));
	// CameraA and CameraB both follow CamA, so they share one record whose owners are joined by ",
	// ".
	SpawnTrackedCamera(TEXT("CameraB"), TEXT("CamA"));
	SpawnTrackedCamera(TEXT("CameraC"), TEXT("CamB"));
	UObject* Listener = MakeListener();
	ASSERT_TRUE(Manager()->RegisterDelegate(Listener));
	// Registering the same listener twice fails, and so does registering an object that does not
	// implement the interface.
	EXPECT_FALSE(Manager()->RegisterDelegate(Listener));
	EXPECT_FALSE(Manager()->RegisterDelegate(NewObject<UObject>(GetTransientPackage())));

	Manager()->RefreshSynchronizerSources();
	TArray<FNorvoSynchronizationSourceData> Records = Manager()->GetSourcesData();
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records[0].SubjectName.ToString(), TEXT("CamA"));
	EXPECT_EQ(Records[0].OwnerName, TEXT("CameraA, CameraB"));
	EXPECT_EQ(Records[0].Type, ENorvoSynchronizerDataType::LiveLink);
	EXPECT_EQ(Records[1].OwnerName, TEXT("CameraC"));
	// The synchronizer gets one input for each record.
	EXPECT_EQ(Manager()->GetTimecodeSynchronizer()->TimeSynchronizationInputSources.Num(), 2);
	// The listener heard a single change, carrying the two sources.
	EXPECT_EQ(FTimecodeTestHeard::Get().SourcesChangedCounts, TArray<int32>({2}));
	// The card gives no video input here: that is said, and the subjects are sources all the same.
	EXPECT_TRUE(Log.Contains(TEXT("Failed to add Media Time sync source to the Timecode Synchronizer"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error));

	// A first run keeps a save game at once; every source starts unused.
	EXPECT_TRUE(FPaths::FileExists(FPaths::ProjectSavedDir() + TEXT("SaveGames/NorvoTimecodeManagerSaveSlot.sav")));
	bool bUsed = true;
	ASSERT_TRUE(Manager()->GetUseForSynchronization(GuidOf(TEXT("CamB")), bUsed));
	EXPECT_FALSE(bUsed);
	// An unknown guid is not found and returns false.
	EXPECT_FALSE(Manager()->GetUseForSynchronization(FGuid::NewGuid(), bUsed));

	// Choosing the master turns it on and tells the listener; an index past the records changes nothing.
	Manager()->SetMasterSourceIndex(1);
	EXPECT_EQ(Manager()->GetMasterSourceIndex(), 1);
	EXPECT_EQ(Manager()->GetMasterSourceName(), TEXT("CamB"));
	Manager()->SetMasterSourceIndex(5);
	EXPECT_EQ(Manager()->GetMasterSourceIndex(), 1);
	// Only the change from -1 to 1 was heard; the out-of-range index raised no event.
	EXPECT_EQ(FTimecodeTestHeard::Get().MasterChanges, TArray<FString>({TEXT("-1->1")}));

	// A restart: a new manager on the same project finds the choice again by the subject's name.
	UNorvoTimecodeManager* Restarted = NewObject<UNorvoTimecodeManager>(GetTransientPackage());
	// A new manager, with no choices set in this run, refreshes on its own.
	Restarted->RefreshSynchronizerSources();
	TArray<FNorvoSynchronizationSourceData> After = Restarted->GetSourcesData();
	ASSERT_EQ(After.Num(), 2);
	EXPECT_FALSE(After[0].SynchronizationSource->bUseForSynchronization);
	EXPECT_TRUE(After[1].SynchronizationSource->bUseForSynchronization);
	// The guids are made anew, so they cannot be what the choice is saved under.
	EXPECT_NE(After[1].Guid, Records[1].Guid);
	Listener->RemoveFromRoot();
}

TEST_F(TimecodeManager, SynchronizerStatesGiveTheStatusTexts)
{
	UObject* Listener = MakeListener();
	ASSERT_TRUE(Manager()->RegisterDelegate(Listener));
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
	ASSERT_TRUE(Source->AddSubject(TEXT("CamB")));
	SpawnTrackedCamera(TEXT("CameraA"), TEXT("CamA"));
	SpawnTrackedCamera(TEXT("CameraB"), TEXT("CamB"));
	Manager()->RefreshSynchronizerSources();

	// Nothing chosen: a start fails, and so does the light.
	EXPECT_EQ(Manager()->GetStatus().Message, TEXT("Not all sources synchronized. Check Timecode Manager for more info"));
	FNorvoStatus SourceStatus;
	Manager()->GetSourceStatus(GuidOf(TEXT("CamA")), SourceStatus);
	EXPECT_EQ(SourceStatus.Message, TEXT("Not ready to be used for synchronization. Check the output log"));

	ASSERT_TRUE(Manager()->SetUseForSynchronization(GuidOf(TEXT("CamA")), true));
	ASSERT_TRUE(Manager()->SetUseForSynchronization(GuidOf(TEXT("CamB")), true));
	// Both sources are used but synchronization has not started yet: red with no message.
	EXPECT_EQ(LightOf(Manager()->GetStatus()), ENorvoTestLight::Red);
	EXPECT_EQ(Manager()->GetStatus().Message, TEXT(""));

	// Frames without timecode: ready, but nothing to line up; CamB has no frame at all and is waited for.
	FLiveLinkNorvoFrameData Untimed;
	ASSERT_TRUE(Source->PushFrame(TEXT("CamA"), Untimed));
	FNorvoStatus NoTimecode;
	Manager()->GetSourceStatus(GuidOf(TEXT("CamA")), NoTimecode);
	EXPECT_EQ(LightOf(NoTimecode), ENorvoTestLight::Red);
	// The message names the subject that has no timecode.
	EXPECT_EQ(NoTimecode.Message, TEXT("No timecode for subject. Start synchronization with only a timecoded video source checked and then click the jam button for CamA"));

	Manager()->UpdateMasterSourceIndex();
	ASSERT_TRUE(Manager()->StartSynchronization());
	EXPECT_EQ(Manager()->GetSynchronizationState(), ENorvoTimecodeSynchronizationState::SynchronizationStarted);
	// Stepping frames does not move the state on while CamB still has no frame.
	Engine.StepFrames(3);
	EXPECT_EQ(Manager()->GetSynchronizationState(), ENorvoTimecodeSynchronizationState::SynchronizationStarted);
	EXPECT_EQ(LightOf(Manager()->GetStatus()), ENorvoTestLight::Red);

	PushTimecodedFrame(TEXT("CamA"), FTimecode(10, 0, 0, 5, false));
	PushTimecodedFrame(TEXT("CamB"), FTimecode(10, 0, 0, 5, false));
	// Once both subjects have frames at the same timecode, synchronization succeeds within 20
	// frames.
	ASSERT_TRUE(Engine.StepFramesUntil([this]() { return Manager()->GetSynchronizationState() == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded; }, 20));
	EXPECT_EQ(LightOf(Manager()->GetStatus()), ENorvoTestLight::Green);
	FNorvoStatus Good;
	Manager()->GetSourceStatus(GuidOf(TEXT("CamA")), Good);
	EXPECT_EQ(LightOf(Good), ENorvoTestLight::Green);
	FTimecode Min;
	FTimecode Max;
	// The latest frame pushed for CamA sets the top of its buffered range.
	ASSERT_TRUE(Manager()->GetMinMaxTimecode(GuidOf(TEXT("CamA")), Min, Max));
	EXPECT_EQ(Max.ToString(), TEXT("10:00:00:05"));

	// The engine's timecode follows the master subject while synchronized.
	PushTimecodedFrame(TEXT("CamA"), FTimecode(10, 0, 0, 9, false));
	PushTimecodedFrame(TEXT("CamB"), FTimecode(10, 0, 0, 9, false));
	// Steps two frames so the engine can take the new timecode.
	Engine.StepFrames(2);
	EXPECT_EQ(FApp::GetTimecode().ToString(), TEXT("10:00:00:09"));

	// Stopping clears the message and turns the light red.
	ASSERT_TRUE(Manager()->StopSynchronization());
	EXPECT_EQ(Manager()->GetSynchronizationState(), ENorvoTimecodeSynchronizationState::SynchronizationStopped);
	EXPECT_EQ(Manager()->GetStatus().Message, TEXT(""));
	EXPECT_EQ(LightOf(Manager()->GetStatus()), ENorvoTestLight::Red);

	// A subject that goes away while synchronized fails the synchronization.
	ASSERT_TRUE(Manager()->StartSynchronization());
	ASSERT_TRUE(Engine.StepFramesUntil([this]() { return Manager()->GetSynchronizationState() == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded; }, 20));
	// Clearing CamB's frames while synchronized makes synchronization fail within 20 frames.
	Client->ClearSubjectsFrames_AnyThread(FLiveLinkSubjectKey(Client->GetSources()[0], TEXT("CamB")));
	ASSERT_TRUE(Engine.StepFramesUntil([this]() { return Manager()->GetSynchronizationState() == ENorvoTimecodeSynchronizationState::SynchronizationFailed; }, 20));
	EXPECT_EQ(Manager()->GetStatus().Message, TEXT("Synchronization Failed: Check the output log"));

	// Every state change is heard in order, including both starts.
	const TArray<ENorvoTimecodeSynchronizationState> Expected = {ENorvoTimecodeSynchronizationState::SynchronizationStarted, ENorvoTimecodeSynchronizationState::SynchronizationSucceeded,
		ENorvoTimecodeSynchronizationState::SynchronizationStopped, ENorvoTimecodeSynchronizationState::SynchronizationStarted, ENorvoTimecodeSynchronizationState::SynchronizationSucceeded,
		ENorvoTimecodeSynchronizationState::SynchronizationFailed};
	EXPECT_EQ(FTimecodeTestHeard::Get().SyncEvents, Expected);
	Listener->RemoveFromRoot();
}

// Only the class default object skips building a synchronizer; objects whose names look like a
// default object's still get one.
TEST_F(TimecodeManager, OnlyTheClassDefaultObjectSkipsTheSetUpWhateverTheName)
{
	EXPECT_EQ(GetDefault<UNorvoTimecodeManager>()->GetTimecodeSynchronizer(), nullptr);
	for (const TCHAR* Name : {TEXT("DefaultSync"), TEXT("Default__NorvoTimecodeManagerCopy")})
	{
		UNorvoTimecodeManager* Named = NewObject<UNorvoTimecodeManager>(GetTransientPackage(), Name);
		EXPECT_NE(Named->GetTimecodeSynchronizer(), nullptr) << TCHAR_TO_UTF8(Name);
	}
}

TEST_F(TimecodeManager, WithoutTimecodeSyncNothingIsCreatedAndTheReasonIsGiven)
{
	Settings->bHasTimecodeSync = false;
	// Made while timecode sync is off, so no synchronizer is built.
	UNorvoTimecodeManager* Off = NewObject<UNorvoTimecodeManager>(GetTransientPackage());
	FString Message;
	EXPECT_FALSE(Off->CanTimecodeSync(Message));
	EXPECT_TRUE(Message.StartsWith(TEXT("Timecode Sync is not required")));
	EXPECT_EQ(Off->GetTimecodeSynchronizer(), nullptr);
	EXPECT_EQ(Off->GetStatus().Message, TEXT("No valid Norvo TimecodeSynchronizer was created"));
	EXPECT_FALSE(Off->StartSynchronization());
	EXPECT_FALSE(Off->StopSynchronization());
	// With no synchronizer, the frame rate reads as -1.
	EXPECT_EQ(Off->GetSynchronizerFrameRateAsDecimal(), -1.f);

	Settings->bHasTimecodeSync = true;
	// The settings are read on each call, so the same object refuses PreKeyer mode even with sync
	// turned back on.
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_PreKeyer;
	EXPECT_FALSE(Off->CanTimecodeSync(Message));
	EXPECT_EQ(Message, TEXT("Not available in PreKeyer mode as there are no input video sources to get timecode from."));
	// Puts the mode back for the steps that follow.
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
}

// The manager's sync light is yellow when genlock is required without a custom time step, and
// green when no timecode sync is needed or the mode is pre-keyer. It is red while sync is required
// but not synchronized.
TEST_F(TimecodeManager, TheSyncLightFollowsGenlockModeAndSynchronization)
{
	UNorvoManager* NorvoManager = UNorvoManager::Get();
	struct FCase
	{
		const char* Name;
		bool bGenlock;
		bool bTimecodeSync;
		ENorvoVirtualProductionMode Mode;
		ENorvoTestLight Light;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{"genlock required without a custom time step", true, true, ENorvoVirtualProductionMode::ZVP_AR, ENorvoTestLight::Yellow, TEXT("No Custom Time Step detected. Must be genlocked")},
		{"no genlock, no timecode sync", false, false, ENorvoVirtualProductionMode::ZVP_AR, ENorvoTestLight::Green, TEXT("")},
		{"pre-keyer needs no timecode", false, true, ENorvoVirtualProductionMode::ZVP_PreKeyer, ENorvoTestLight::Green, TEXT("")},
		{"timecode sync not started", false, true, ENorvoVirtualProductionMode::ZVP_AR, ENorvoTestLight::Red, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		Settings->bHasGenlockSync = Case.bGenlock;
		Settings->bHasTimecodeSync = Case.bTimecodeSync;
		Settings->Mode = Case.Mode;
		// Updates the manager's status from the settings just set.
		NorvoManager->UpdateStatus();
		EXPECT_EQ(LightOf(NorvoManager->SyncStatus), Case.Light) << Case.Name;
		EXPECT_EQ(NorvoManager->SyncStatus.Message, Case.Message) << Case.Name;
	}
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
	Settings->bHasGenlockSync = false;
	Settings->bHasTimecodeSync = true;
	// Actually synchronizing turns the light green.
	ASSERT_NO_FATAL_FAILURE(Synchronize());
	NorvoManager->UpdateStatus();
	EXPECT_EQ(LightOf(NorvoManager->SyncStatus), ENorvoTestLight::Green);
}

TEST_F(TimecodeManager, JamNeedsSynchronizationUnlessAllowedAndReportsTheDevice)
{
	norvo::sim::KynmarSimulator Simulator;
	// Binds the simulator on a random loopback address; an empty result means it could not be
	// bound.
	const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([&Simulator](const std::string& Candidate) { return Simulator.start(Candidate); });
	ASSERT_FALSE(Address.empty());
	UNorvoKynmar* Kynmar = nullptr;
	FString Error;
	// Connects to the simulated Kynmar at that address.
	ASSERT_TRUE(INorvoVirtualProduction::Get().AddKynmar(Kynmar, UTF8_TO_TCHAR(Address.c_str()), Error)) << *Error;

	// Not synchronized: refused, the device untouched.
	FString Message = TEXT("untouched");
	EXPECT_FALSE(Kynmar->Jam(Message));
	EXPECT_EQ(Message, TEXT("Not synchronized. Start Sync with only a video source checked and then jam to get it's timecode"));
	// The simulator counts the jams it received; none reached it.
	EXPECT_EQ(Simulator.getState().jamCount, 0);

	// Allowed without synchronization.
	Settings->bAllowJamWhenNotSynchronized = true;
	Message = TEXT("untouched");
	EXPECT_TRUE(Kynmar->Jam(Message));
	// A jam that succeeds leaves the message as it was.
	EXPECT_EQ(Message, TEXT("untouched"));
	EXPECT_EQ(Simulator.getState().jamCount, 1);
	// Put back, so the next jam depends on synchronization alone.
	Settings->bAllowJamWhenNotSynchronized = false;

	// Synchronized.
	ASSERT_NO_FATAL_FAILURE(Synchronize());
	EXPECT_TRUE(Kynmar->Jam(Message));
	EXPECT_EQ(Simulator.getState().jamCount, 2);

	// A device that stopped answering: the jam did not happen, and that is said.
	Simulator.stop();
	EXPECT_FALSE(Kynmar->Jam(Message));
	EXPECT_EQ(Message, TEXT("The Kynmar did not accept the jam"));

	// A Kynmar with no device behind it refuses the jam with its own message.
	UNorvoKynmar* NoDevice = NewObject<UNorvoKynmar>(GetTransientPackage());
	EXPECT_FALSE(NoDevice->Jam(Message));
	EXPECT_EQ(Message, TEXT("Kynmar object not valid"));
}

TEST_F(TimecodeManager, TheActiveCamerasVideoInputsAreSourcesNamedByTheirMediaSource)
{
	struct FCase
	{
		ENorvoVirtualProductionMode Mode;
		UClass* Camera;
		TArray<FString> Names;
	};
	const FCase Cases[] = {
		{ENorvoVirtualProductionMode::ZVP_AR, ANorvoCameraAR::StaticClass(), {TEXT("Source")}},
		// The post-keyer's keyer sends fill and key: both are sources.
		{ENorvoVirtualProductionMode::ZVP_PostKeyer, ANorvoCameraPostKeyer::StaticClass(), {TEXT("FillSource"), TEXT("KeySource")}},
	};
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
	for (const FCase& Case : Cases)
	{
		// Labels each failure with the number of video sources the case expects.
		SCOPED_TRACE(Case.Names.Num());
		// Each case spawns and activates another camera, so the video in use is the latest one.
		ASSERT_NO_FATAL_FAILURE(RunVideo(Case.Mode, Case.Camera));
		// Cleared, so the check at the end sees only this refresh.
		Log.Clear();
		Manager()->RefreshSynchronizerSources();
		const TArray<FNorvoSynchronizationSourceData> Records = Manager()->GetSourcesData();
		// The video records plus the single CamA subject.
		ASSERT_EQ(Records.Num(), Case.Names.Num() + 1);
		for (int32 Index = 0; Index < Case.Names.Num(); ++Index)
		{
			FString Name;
			EXPECT_EQ(Records[Index].Type, ENorvoSynchronizerDataType::Video);
			EXPECT_TRUE(Manager()->GetMediaSourceName(Records[Index].Guid, Name));
			EXPECT_EQ(Name, Case.Names[Index]);
			// Video records carry no owner name.
			EXPECT_TRUE(Records[Index].OwnerName.IsEmpty());
			EXPECT_FALSE(Records[Index].SynchronizationSource->bUseForSynchronization) << "a new source starts unused";
		}
		EXPECT_EQ(Records.Last().Type, ENorvoSynchronizerDataType::LiveLink) << "the subjects follow the video";
		const TArray<UTimeSynchronizationSource*>& Inputs = Manager()->GetTimecodeSynchronizer()->TimeSynchronizationInputSources;
		ASSERT_EQ(Inputs.Num(), Records.Num());
		// The synchronizer's first input is the same object as the first record's source.
		EXPECT_EQ(Inputs[0], Records[0].SynchronizationSource) << "the synchronizer's sources are the records' in order";
		EXPECT_FALSE(Log.Contains(TEXT("Failed to add Media Time sync source")));
	}
}

TEST_F(TimecodeManager, AVideoSourcesFrameDelayIsKeptAcrossRefreshesAndANegativeOneIsRefused)
{
	ASSERT_NO_FATAL_FAILURE(RunVideo(ENorvoVirtualProductionMode::ZVP_AR, ANorvoCameraAR::StaticClass()));
	struct FStep
	{
		const char* What;
		int32 Set;
		bool bAccepted;
		/** The media source's delay after the step, and after its assets were made again and the sources refreshed. */
		int32 Delay;
	};
	const FStep Steps[] = {
		{"a delay of 3 frames", 3, true, 3},
		{"no delay", 0, true, 0},
		{"2 frames", 2, true, 2},
		{"-1, which would read as no saved delay", -1, false, 2},
		{"-7", -7, false, 2},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		const TArray<FNorvoSynchronizationSourceData> Before = RefreshedVideoRecords();
		ASSERT_EQ(Before.Num(), 1);
		EXPECT_EQ(Manager()->SetMediaSourceFrameDelay(Before[0].Guid, Step.Set), Step.bAccepted);
		// A value no source holds, so a read that does not write would be caught.
		int32 Delay = -100;
		ASSERT_TRUE(Manager()->GetMediaSourceFrameDelay(Before[0].Guid, Delay));
		EXPECT_EQ(Delay, Step.Delay);

		// The video controller makes the source again, without a delay; the next refresh gives it the saved one.
		MediaSourceOf(Before[0])->FrameDelay = 0;
		const TArray<FNorvoSynchronizationSourceData> After = RefreshedVideoRecords();
		ASSERT_EQ(After.Num(), 1);
		// The refresh makes a new record with a new guid, so the delay is given back by something
		// other than the guid.
		EXPECT_NE(After[0].Guid, Before[0].Guid);
		EXPECT_EQ(MediaSourceOf(After[0])->FrameDelay, Step.Delay);
	}
}

TEST_F(TimecodeManager, TheMediaSourceFunctionsAnswerForVideoRecordsAndThroughAProxy)
{
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
	ASSERT_NO_FATAL_FAILURE(RunVideo(ENorvoVirtualProductionMode::ZVP_PostKeyer, ANorvoCameraPostKeyer::StaticClass()));
	Manager()->RefreshSynchronizerSources();
	const TArray<FNorvoSynchronizationSourceData> Records = Manager()->GetSourcesData();
	ASSERT_EQ(Records.Num(), 3);

	// A video controller may give the key's player a proxy that stands for another source: the fill's here.
	auto UseProxyForKey = [&Records]()
	{
		UProxyMediaSource* Proxy = NewObject<UProxyMediaSource>(GetTransientPackage(), TEXT("KeyProxy"));
		Proxy->SetMediaSource(MediaSourceOf(Records[0]));
		Cast<UMediaPlayerTimeSynchronizationSource>(Records[1].SynchronizationSource)->MediaSource = Proxy;
	};
	struct FCase
	{
		const char* What;
		FGuid Guid;
		bool bFound;
		const TCHAR* Name;
		int32 Delay;
		TFunction<void()> Before;
	};
	const FCase Cases[] = {
		// The post-keyer's fill comes a frame ahead of its key.
		{"the fill", Records[0].Guid, true, TEXT("FillSource"), 1, nullptr},
		{"the key", Records[1].Guid, true, TEXT("KeySource"), 0, nullptr},
		{"through a proxy: its own name, the settings of the source it stands for", Records[1].Guid, true, TEXT("KeyProxy"), 1, UseProxyForKey},
		{"a subject", Records[2].Guid, false, TEXT(""), -100, nullptr},
		{"no record", FGuid::NewGuid(), false, TEXT(""), -100, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		if (Case.Before)
		{
			Case.Before();
		}
		FString Name = TEXT("untouched");
		int32 Delay = -100;
		bool bSynchronize = false;
		// A subject record and an unknown guid both return false from each of the three getters.
		EXPECT_EQ(Manager()->GetMediaSourceName(Case.Guid, Name), Case.bFound);
		EXPECT_EQ(Name, Case.Name) << "emptied first";
		EXPECT_EQ(Manager()->GetMediaSourceFrameDelay(Case.Guid, Delay), Case.bFound);
		// When not found, the delay keeps the -100 preset.
		EXPECT_EQ(Delay, Case.Delay);
		EXPECT_EQ(Manager()->GetMediaSourceSynchronizeWithEnginesTimecode(Case.Guid, bSynchronize), Case.bFound);
		EXPECT_EQ(bSynchronize, Case.bFound) << "the editor makes its sources with time synchronisation on";
	}
}

TEST_F(TimecodeManager, AVideoSourcesStatusSaysWhatKeepsItFromSynchronizing)
{
	ASSERT_NO_FATAL_FAILURE(RunVideo(ENorvoVirtualProductionMode::ZVP_AR, ANorvoCameraAR::StaticClass()));
	const TArray<FNorvoSynchronizationSourceData> Records = RefreshedVideoRecords();
	ASSERT_EQ(Records.Num(), 1);
	UMediaPlayerTimeSynchronizationSource* VideoSource = Cast<UMediaPlayerTimeSynchronizationSource>(Records[0].SynchronizationSource);
	UTimeSynchronizableMediaSource* CardSource = MediaSourceOf(Records[0]);
	UMediaPlayer* Player = VideoSource->MediaTexture->GetMediaPlayer();
	ASSERT_NE(CardSource, nullptr);
	ASSERT_NE(Player, nullptr);
	// A proxy with no media source behind it.
	UProxyMediaSource* Nowhere = NewObject<UProxyMediaSource>(GetTransientPackage(), TEXT("ProxyToNothing"));

	struct FCase
	{
		const char* What;
		bool bPlaying;
		UMediaSource* MediaSource;
		bool bTimeSynchronization;
		ENorvoTestLight Light;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{"the input does not play", false, CardSource, true, ENorvoTestLight::Red, TEXT("Video input not ready. Check Video Controller")},
		{"its source is a proxy of nothing", true, Nowhere, true, ENorvoTestLight::Red, TEXT("Source ProxyToNothing has a video input source which is not time synchronizable")},
		{"the card's source is not time synchronised", true, CardSource, false,
			ENorvoTestLight::Red, TEXT("Use VideoController to edit input video source and tick 'Use For Synchonrization' checkbox for source Source")},
		// Nothing to say before a synchronisation succeeded: the caller's status stays.
		{"ready", true, CardSource, true, ENorvoTestLight::Yellow, TEXT("as the caller left it")},
	};
	// The cases run in order, each setting the media source and its time-sync flag, and then
	// closing the player or reopening it as the case needs.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		VideoSource->MediaSource = Case.MediaSource;
		CardSource->bUseTimeSynchronization = Case.bTimeSynchronization;
		if (!Case.bPlaying)
		{
			Player->Close();
		}
		else if (!Player->IsPlaying())
		{
			ASSERT_TRUE(Player->OpenSource(CardSource));
			// Reopening a closed player can take up to 20 frames before it plays.
			ASSERT_TRUE(Engine.StepFramesUntil([Player]() { return Player->IsPlaying(); }, 20));
		}
		FNorvoStatus Status;
		// Preset with a warning, so a check can tell whether GetSourceStatus overwrote the status.
		Status.SetWarning(TEXT("as the caller left it"));
		Manager()->GetSourceStatus(Records[0].Guid, Status);
		EXPECT_EQ(LightOf(Status), Case.Light);
		EXPECT_EQ(Status.Message, Case.Message);
	}
}

TEST_F(TimecodeManager, UpdatingTheMasterPrefersAUsedVideoSourceAndKeepsAMasterThatIsStillUsed)
{
	ASSERT_TRUE(Source->AddSubject(TEXT("CamA")));
	ASSERT_NO_FATAL_FAILURE(RunVideo(ENorvoVirtualProductionMode::ZVP_PostKeyer, ANorvoCameraPostKeyer::StaticClass()));
	Manager()->RefreshSynchronizerSources();
	// Fill, key, then the subject.
	const TArray<FNorvoSynchronizationSourceData> Records = Manager()->GetSourcesData();
	ASSERT_EQ(Records.Num(), 3);
	ASSERT_EQ(Records[2].Type, ENorvoSynchronizerDataType::LiveLink);

	struct FCase
	{
		const char* What;
		int32 Master;
		bool Used[3];
		int32 Expected;
	};
	// The cases pin the rules. With nothing used, the first video source wins; a master that is
	// still used is kept when several sources are used. Otherwise the first used video source
	// wins, and a single used source wins whatever the master was.
	const FCase Cases[] = {
		{"nothing used: the first video source", -1, {false, false, false}, 0},
		{"only the subject used: the subject", -1, {false, false, true}, 2},
		{"the master among several used: kept", 2, {false, true, true}, 2},
		{"the master not used: the first used video source", 0, {false, true, true}, 1},
		{"a single source used: that one, whatever the master", 2, {true, false, false}, 0},
		{"both video sources used, the key the master: kept", 1, {true, true, false}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Manager()->SetMasterSourceIndex(Case.Master);
		for (int32 Index = 0; Index < Records.Num(); ++Index)
		{
			ASSERT_TRUE(Manager()->SetUseForSynchronization(Records[Index].Guid, Case.Used[Index]));
		}
		// Picks the master from the use flags just set.
		Manager()->UpdateMasterSourceIndex();
		EXPECT_EQ(Manager()->GetMasterSourceIndex(), Case.Expected);
		bool bUsed = false;
		ASSERT_TRUE(Manager()->GetUseForSynchronization(Records[Case.Expected].Guid, bUsed));
		// Even when nothing was used, the master that was picked ends up in use.
		EXPECT_TRUE(bUsed) << "the master is used for synchronisation";
	}
}
