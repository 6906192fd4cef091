#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "INorvoVirtualProduction.h"
#include "INorvoVirtualProductionEditor.h"
#include "LiveLinkNorvoTypes.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "NorvoKynmar.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoLiveLinkSourceSettings.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoManager.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoTestLights.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoVirtualProductionSettings.h"
#include "Timecode/NorvoTimecodeManager.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include <gtest/gtest.h>

// The timecode manager's sources come from the video input, the tracked camera's subject and the Kynmar that feeds it,
// which a session brings in any order, and not all of them announce themselves: a camera of a saved map holds its
// subject from the start, the Kynmars panel may find the device before anything asked for the timecode manager, the
// video input comes up once the editor has built it. Whatever the order, the sources end up complete and synchronize.

namespace
{
	/** What happens next in a session, in the order of a case. */
	enum class EStageEvent
	{
		/** The Kynmars panel finds the Kynmar: the device list changes. */
		DeviceFound,
		/** The editor's video input for the active camera starts playing. */
		VideoPlays,
		/** The manager's two-second status refresh runs (the lights, the subjects, the sync light). */
		StatusRefresh,
	};

	struct FOrderCase
	{
		const char* Name;
		/** The camera holds its subject from the map, as a saved map's camera does; otherwise the manager hands it one. */
		bool bSubjectSaved;
		TArray<EStageEvent> Events;
	};

	void PrintTo(const FOrderCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	const TCHAR* const Subject = TEXT("Kynmar1");

	class TimecodeSourceOrder : public FNorvoEngineTest, public ::testing::WithParamInterface<FOrderCase>
	{
	protected:
		FLogCapture Log;
		TSharedPtr<FNorvoLiveLinkSource> Source;
		norvo::sim::KynmarSimulator Simulator;
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		UNorvoKynmar* Kynmar = nullptr;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			Settings->DefaultLiveLinkPreset.Empty();
			Settings->bHasTimecodeSync = true;
			Settings->bHasGenlockSync = false;
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			ILiveLinkClient& Client = IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			// The maker's UDP source with the Kynmar's subject, which names its device by hardware id.
			Source = MakeShared<FNorvoLiveLinkSource>(UNorvoLiveLinkUDPSourceSettings::StaticClass());
			Client.AddSource(Source);
			ASSERT_TRUE(Source->AddSubject(Subject, UNorvoUDPSubjectSettings::StaticClass()));
			Source->GetSubjectSettings(Subject)->HardwareId = TEXT("KYN-0001");
		}

		void TearDown() override
		{
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
		}

		/** The stage's camera, made the active one; with its subject when the map saved it. */
		AActor* PlaceCamera(bool bSubjectSaved)
		{
			AActor* Camera = Engine.GetEditorWorld()->SpawnActor(ANorvoCameraAR::StaticClass(), nullptr, nullptr, FActorSpawnParameters());
			UNorvoLiveLinkComponentController* Controller = Camera->FindComponentByClass<UNorvoLiveLinkComponentController>();
			EXPECT_NE(Controller, nullptr);
			if (Controller && bSubjectSaved)
			{
				Controller->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(Subject));
				Controller->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			}
			return Camera;
		}

		void Run(EStageEvent Event, AActor* Camera)
		{
			switch (Event)
			{
			case EStageEvent::DeviceFound:
			{
				const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([this](const std::string& Candidate) { return Simulator.start(Candidate); });
				ASSERT_FALSE(Address.empty());
				FString Error;
				ASSERT_TRUE(INorvoVirtualProduction::Get().AddKynmar(Kynmar, UTF8_TO_TCHAR(Address.c_str()), Error)) << *Error;
				// The list's change is announced on the game thread.
				Engine.StepFrames(1);
				break;
			}
			case EStageEvent::VideoPlays:
				UNorvoMultiCameraManager::Get()->OnActiveCameraChanged().Broadcast(Camera, nullptr);
				ASSERT_TRUE(Engine.StepFramesUntil([]()
				{
					bool bFill = false;
					bool bKey = false;
					bool bFillCapturing = false;
					bool bKeyCapturing = false;
					INorvoVirtualProductionEditor::Get().GetMediaStates(bFill, bKey, bFillCapturing, bKeyCapturing);
					return bFill;
				}, 20));
				break;
			case EStageEvent::StatusRefresh:
				// The refresh runs once more than two seconds of frames have passed.
				Engine.StepFrames(FMath::CeilToInt(2.0 / FApp::GetFixedDeltaTime()) + 1);
				break;
			}
		}

		/** The Kynmar jammed to the engine's timecode counts on from it, a frame for each of the engine's. */
		FFrameNumber JammedFrame;
		FFrameRate JammedRate;

		void Jam()
		{
			JammedRate = FApp::GetTimecodeFrameRate();
			JammedFrame = FApp::GetTimecode().ToFrameNumber(JammedRate);
		}

		void PushJammedFrame()
		{
			FLiveLinkNorvoFrameData Frame;
			Frame.TrackingStatus = ENorvoTrackingStatus::OpticalGood;
			Frame.MetaData.SceneTime = FQualifiedFrameTime(FTimecode::FromFrameNumber(JammedFrame, JammedRate), JammedRate);
			Source->PushFrame(Subject, Frame);
			++JammedFrame.Value;
		}

		/** Each source's timecodes and status, for a synchronization that did not succeed. */
		static std::string DescribeSources(UNorvoTimecodeManager& Manager)
		{
			std::string Text = "state " + std::to_string((int32)Manager.GetSynchronizationState());
			for (const FNorvoSynchronizationSourceData& Record : Manager.GetSourcesData())
			{
				FTimecode Min;
				FTimecode Max;
				FNorvoStatus Status;
				Manager.GetSourceStatus(Record.Guid, Status);
				const FString Range = Manager.GetMinMaxTimecode(Record.Guid, Min, Max) ? Min.ToString() + TEXT("..") + Max.ToString() : FString(TEXT("no timecodes"));
				Text += "\n" + std::string(TCHAR_TO_UTF8(*Range)) + " " + TCHAR_TO_UTF8(*Status.Message);
			}
			return Text;
		}

		static bool HasVideoAndTrackedSources(const UNorvoTimecodeManager* Manager, const UNorvoKynmar* Device)
		{
			if (!Manager)
			{
				return false;
			}
			const TArray<FNorvoSynchronizationSourceData> Records = Manager->GetSourcesData();
			return Records.Num() == 2 && Records[0].Type == ENorvoSynchronizerDataType::Video && Records[1].Type == ENorvoSynchronizerDataType::LiveLink
				&& Records[1].SubjectName.Name == FName(Subject) && Records[1].Kynmar == Device;
		}
	};
}

TEST_P(TimecodeSourceOrder, EndsWithTheVideoAndTheTrackedSubjectAsSourcesAndSynchronizes)
{
	const FOrderCase& Case = GetParam();
	AActor* Camera = PlaceCamera(Case.bSubjectSaved);
	for (EStageEvent Event : Case.Events)
	{
		ASSERT_NO_FATAL_FAILURE(Run(Event, Camera));
	}

	// Within a few status refreshes the manager's sources stand for everything the session brought, the subject's
	// device included (a jam reaches the Kynmar through it); nothing else rebuilds them on a stage left alone.
	for (int32 Refresh = 0; Refresh < 3 && !HasVideoAndTrackedSources(UNorvoTimecodeManager::Get(), Kynmar); ++Refresh)
	{
		Run(EStageEvent::StatusRefresh, Camera);
	}
	UNorvoTimecodeManager* Manager = UNorvoTimecodeManager::Get();
	ASSERT_TRUE(HasVideoAndTrackedSources(Manager, Kynmar)) << "records: " << Manager->GetSourcesData().Num();
	UNorvoManager* NorvoManager = UNorvoManager::Get();
	EXPECT_EQ(LightOf(NorvoManager->SyncStatus), ENorvoTestLight::Yellow);
	EXPECT_EQ(NorvoManager->SyncStatus.Message, TEXT("Not all sources synchronized. Check Timecode Manager for more info"));

	// As the operator does in the Timecode Manager panel: every source takes part, the video leads.
	for (const FNorvoSynchronizationSourceData& Record : Manager->GetSourcesData())
	{
		ASSERT_TRUE(Manager->SetUseForSynchronization(Record.Guid, true));
	}
	Manager->UpdateMasterSourceIndex();
	EXPECT_EQ(Manager->GetMasterSourceIndex(), 0);
	Jam();
	ASSERT_TRUE(Manager->StartSynchronization());
	ASSERT_TRUE(Engine.StepFramesUntil([this, Manager]()
	{
		PushJammedFrame();
		return Manager->GetSynchronizationState() == ENorvoTimecodeSynchronizationState::SynchronizationSucceeded;
	}, 50)) << DescribeSources(*Manager);

	// A stage that stays as it is keeps its sources and its synchronization through later refreshes.
	const FGuid VideoGuid = Manager->GetSourcesData()[0].Guid;
	for (int32 Frame = 0; Frame < FMath::CeilToInt(2.0 / FApp::GetFixedDeltaTime()) + 1; ++Frame)
	{
		PushJammedFrame();
		Engine.StepFrames(1);
	}
	EXPECT_EQ(Manager->GetSourcesData()[0].Guid, VideoGuid);
	EXPECT_EQ(Manager->GetSynchronizationState(), ENorvoTimecodeSynchronizationState::SynchronizationSucceeded);
	EXPECT_EQ(LightOf(NorvoManager->SyncStatus), ENorvoTestLight::Green);
	Simulator.stop();
}

INSTANTIATE_TEST_SUITE_P(Sessions, TimecodeSourceOrder,
	::testing::Values(
		// A saved map as the example starts it: the panel finds the Kynmar and the video plays before the first refresh.
		FOrderCase {"SavedSubjectDeviceAndVideoBeforeTheFirstRefresh", true, {EStageEvent::DeviceFound, EStageEvent::VideoPlays}},
		FOrderCase {"SavedSubjectDeviceBeforeVideo", true, {EStageEvent::DeviceFound, EStageEvent::StatusRefresh, EStageEvent::VideoPlays}},
		FOrderCase {"SavedSubjectVideoBeforeDevice", true, {EStageEvent::VideoPlays, EStageEvent::StatusRefresh, EStageEvent::DeviceFound}},
		FOrderCase {"HandedSubjectDeviceBeforeVideo", false, {EStageEvent::DeviceFound, EStageEvent::StatusRefresh, EStageEvent::VideoPlays}},
		FOrderCase {"HandedSubjectVideoBeforeDevice", false, {EStageEvent::VideoPlays, EStageEvent::StatusRefresh, EStageEvent::DeviceFound}}),
	[](const ::testing::TestParamInfo<FOrderCase>& Info) { return std::string(Info.param.Name); });
