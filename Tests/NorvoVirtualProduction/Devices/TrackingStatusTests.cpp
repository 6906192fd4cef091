#include "CoreMinimal.h"
#include "Cameras/NorvoCameraPreview.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "LiveLinkNorvoTypes.h"
#include "LogCapture.h"
#include "Modules/ModuleManager.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include "NorvoLiveLinkSubjectSettings.h"
#include "NorvoManager.h"
#include "NorvoTestCameras.h"
#include "NorvoTestLights.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionSettings.h"
#include <gtest/gtest.h>

namespace
{
	FLiveLinkNorvoFrameData MakeFrame(ENorvoTrackingStatus Status, bool bHasLensData = true, float FxVirtualCam = 1800.f, float FxDistorted = 1810.f)
	{
		FLiveLinkNorvoFrameData Frame;
		Frame.TrackingStatus = Status;
		Frame.bHasLensData = bHasLensData;
		Frame.FxVirtualCam = FxVirtualCam;
		Frame.FxDistorted = FxDistorted;
		return Frame;
	}

	/** The editor world, the LiveLink client and the manager, with the maker's sources and the cameras a case sets up. */
	class TrackingStatus : public FNorvoEngineTest
	{
	protected:
		FLogCapture Log;
		ILiveLinkClient* Client = nullptr;
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();
		UNorvoManager* Manager = nullptr;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			Client = &IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Manager = UNorvoManager::Get();
			Settings->bUseLiveKynmar = false;
			Settings->bTreatQ7StatusAsError = true;
		}

		TSharedPtr<FNorvoLiveLinkSource> AddSourceWithSubjects(std::initializer_list<const TCHAR*> Subjects)
		{
			TSharedPtr<FNorvoLiveLinkSource> Source = MakeShared<FNorvoLiveLinkSource>();
			Client->AddSource(Source);
			for (const TCHAR* Subject : Subjects)
			{
				EXPECT_TRUE(Source->AddSubject(Subject));
			}
			return Source;
		}

		template <typename TCamera>
		TCamera* SpawnCamera(const TCHAR* Subject)
		{
			TCamera* Camera = Engine.GetEditorWorld()->SpawnActor<TCamera>();
			UNorvoLiveLinkComponentController* Controller = Camera->template FindComponentByClass<UNorvoLiveLinkComponentController>();
			EXPECT_NE(Controller, nullptr);
			Controller->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(Subject));
			Controller->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			return Camera;
		}
	};
}

TEST_F(TrackingStatus, WithoutAMakerSourceBothLightsAreRed)
{
	Manager->UpdateStatus();
	EXPECT_EQ(LightOf(Manager->TrackingStatus), ENorvoTestLight::Red);
	EXPECT_EQ(Manager->TrackingStatus.Message, TEXT("No LiveLink Source: Add a Norvo source in the LiveLink window"));
	EXPECT_EQ(Manager->LensStatus.Message, TEXT("Tracking data is Red: Tracking data is required for lens distortion"));

	// A source without subjects, and live devices required but none in the registry.
	AddSourceWithSubjects({});
	Manager->UpdateStatus();
	EXPECT_TRUE(Manager->TrackingStatus.Message.StartsWith(TEXT("No LiveLink Subject:")));
	Settings->bUseLiveKynmar = true;
	Manager->UpdateStatus();
	EXPECT_EQ(Manager->TrackingStatus.Message, TEXT("No Kynmars found: Use the Kynmars panel to Auto-Configure the Kynmar"));
}

TEST_F(TrackingStatus, FramesAndCamerasGiveTheLights)
{
	struct FCase
	{
		const char* Name;
		FLiveLinkNorvoFrameData Frame;
		bool bTreatQ7AsError;
		bool bWithCamera;
		ENorvoTestLight Tracking;
		const TCHAR* TrackingMessage;
		ENorvoTestLight Lens;
		const TCHAR* LensMessage;
	};
	const FCase Cases[] = {
		{"good and distorting", MakeFrame(ENorvoTrackingStatus::OpticalGood), true, true, ENorvoTestLight::Green, TEXT(""), ENorvoTestLight::Green, TEXT("")},
		{"lens data not distorting", MakeFrame(ENorvoTrackingStatus::OpticalGood, true, 1920.f, 1920.f), true, true, ENorvoTestLight::Green, TEXT(""), ENorvoTestLight::Yellow,
			TEXT("Tracking frame has lens data but not distorting: FxVirtualCam and FxDistorted are not changing in tracking frame for subject CamA. Use the Kynmars panel to VNC into the Kynmar and look for errors or warnings on the display")},
		{"no lens data", MakeFrame(ENorvoTrackingStatus::OpticalGood, false), true, true, ENorvoTestLight::Green, TEXT(""), ENorvoTestLight::Yellow,
			TEXT("No lens data (this may not be a fault) in the tracking frame: Camera is not receiving lens data. If you have a lens file, ensure it is selected in the Kynmars panel")},
		{"below optical good", MakeFrame(ENorvoTrackingStatus::OpticalPoor), true, true, ENorvoTestLight::Yellow, TEXT("At least one tracked actor has < Optical Good: Camera has status OpticalPoor"), ENorvoTestLight::Green, TEXT("")},
		{"error status as error", MakeFrame(ENorvoTrackingStatus::NoCamera), true, true, ENorvoTestLight::Red,
			TEXT("Subject named CamA has tracking status NoCamera: Use the Kynmars panel to VNC into the Kynmar and look for errors or warnings on the display"), ENorvoTestLight::Red, TEXT("Tracking data is Red: Tracking data is required for lens distortion")},
		{"error status not treated as error", MakeFrame(ENorvoTrackingStatus::NoCamera), false, true, ENorvoTestLight::Red, TEXT(""), ENorvoTestLight::Red, TEXT("Tracking data is Red: Tracking data is required for lens distortion")},
		{"nothing receiving", MakeFrame(ENorvoTrackingStatus::OpticalGood), true, false, ENorvoTestLight::Yellow,
			TEXT("LiveLink has data, but nothing in scene receiving: Add a NorvoStage to your scene and in the NorvoCamera's LiveLink component select the appropriate LiveLink subject."), ENorvoTestLight::Yellow,
			TEXT("LiveLink subject CamA has lens data, but nothing in the scene is receiving")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Client->RemoveAllSources();
		Settings->bTreatQ7StatusAsError = Case.bTreatQ7AsError;
		TSharedPtr<FNorvoLiveLinkSource> Source = AddSourceWithSubjects({TEXT("CamA")});
		ASSERT_TRUE(Source->PushFrame(TEXT("CamA"), Case.Frame));
		ANorvoTestTrackedCamera* Camera = Case.bWithCamera ? SpawnCamera<ANorvoTestTrackedCamera>(TEXT("CamA")) : nullptr;
		if (Camera)
		{
			Camera->SetActorLabel(TEXT("Camera"));
			Camera->Rename(TEXT("Camera"));
		}

		Manager->UpdateStatus();
		EXPECT_EQ(LightOf(Manager->TrackingStatus), Case.Tracking);
		EXPECT_EQ(Manager->TrackingStatus.Message, Case.TrackingMessage);
		EXPECT_EQ(LightOf(Manager->LensStatus), Case.Lens);
		EXPECT_EQ(Manager->LensStatus.Message, Case.LensMessage);
		if (Camera)
		{
			Camera->Destroy();
			Camera->Rename(nullptr);
		}
	}
}

TEST_F(TrackingStatus, ASubjectWithoutTrackingDataStopsTheWalk)
{
	TSharedPtr<FNorvoLiveLinkSource> Source = AddSourceWithSubjects({TEXT("CamA"), TEXT("CamB")});
	ASSERT_TRUE(Source->PushFrame(TEXT("CamB"), MakeFrame(ENorvoTrackingStatus::OpticalGood)));
	// CamA never sent a frame, so its status text names the state without data.
	ASSERT_EQ(Source->GetSubjectSettings(TEXT("CamA"))->TrackingStatus, TEXT("NoData"));

	Manager->UpdateStatus();
	EXPECT_EQ(Manager->TrackingStatus.Message, TEXT("No tracking data: Use the Kynmars panel to Auto-Configure the Kynmar for subject CamA"));
	EXPECT_EQ(Manager->GetSnapshots().Num(), 0) << "the subjects after it are not evaluated";
}

TEST_F(TrackingStatus, TrackedCamerasAreHandedTheFirstSubjectOfTheMakersSources)
{
	TSharedPtr<FNorvoLiveLinkSource> Source = AddSourceWithSubjects({TEXT("CamA"), TEXT("CamB")});
	ASSERT_TRUE(Source->PushFrame(TEXT("CamA"), MakeFrame(ENorvoTrackingStatus::OpticalGood)));
	ASSERT_TRUE(Source->PushFrame(TEXT("CamB"), MakeFrame(ENorvoTrackingStatus::OpticalGood)));
	ANorvoTestTrackedCamera* Stray = SpawnCamera<ANorvoTestTrackedCamera>(TEXT("Elsewhere"));
	ANorvoTestTrackedCamera* Following = SpawnCamera<ANorvoTestTrackedCamera>(TEXT("CamB"));
	ANorvoTestOtherCamera* OtherKind = SpawnCamera<ANorvoTestOtherCamera>(TEXT("Elsewhere"));
	ANorvoTestNotACamera* NotACamera = SpawnCamera<ANorvoTestNotACamera>(TEXT("Elsewhere"));

	const TArray<UNorvoLiveLinkComponentController*> Controllers = Manager->GetNorvoLiveLinkComponents();
	EXPECT_EQ(Controllers, (TArray<UNorvoLiveLinkComponentController*>{Stray->GetNorvoLiveLink(), Following->GetNorvoLiveLink(), OtherKind->LiveLink}));

	Manager->UpdateStatus();
	EXPECT_EQ(Stray->GetNorvoLiveLink()->SubjectRepresentation.Subject.Name, FName(TEXT("CamA")));
	EXPECT_EQ(Stray->GetNorvoLiveLink()->SubjectRepresentation.Role, UNorvoLiveLinkRole::StaticClass());
	EXPECT_EQ(Following->GetNorvoLiveLink()->SubjectRepresentation.Subject.Name, FName(TEXT("CamB")));
	EXPECT_EQ(OtherKind->LiveLink->SubjectRepresentation.Subject.Name, FName(TEXT("Elsewhere")));
	EXPECT_EQ(NotACamera->LiveLink->SubjectRepresentation.Subject.Name, FName(TEXT("Elsewhere")));
	EXPECT_EQ(Manager->CameraSubjectName, TEXT("Elsewhere")) << "the last camera's subject, read before any change";
	EXPECT_EQ(Manager->SubjectNames, (TArray<FName>{TEXT("CamA"), TEXT("CamB")}));
	ASSERT_EQ(Manager->GetSnapshots().Num(), 2);
	EXPECT_EQ(Manager->GetSnapshots()[1].Component, Following->GetNorvoLiveLink());
	EXPECT_EQ(LightOf(Manager->TrackingStatus), ENorvoTestLight::Green);
}

TEST_F(TrackingStatus, ThePluginsCamerasAreHandedSubjectsAsEachKindWants)
{
	TSharedPtr<FNorvoLiveLinkSource> Source = AddSourceWithSubjects({TEXT("Cam1"), TEXT("cam2")});
	ASSERT_TRUE(Source->PushFrame(TEXT("Cam1"), MakeFrame(ENorvoTrackingStatus::OpticalGood)));
	ASSERT_TRUE(Source->PushFrame(TEXT("cam2"), MakeFrame(ENorvoTrackingStatus::OpticalGood)));
	ANorvoCameraVFX* Automatic = SpawnCamera<ANorvoCameraVFX>(TEXT("Elsewhere"));
	// The record camera leaves its subject to the operator.
	ANorvoCameraRecord* ByHand = SpawnCamera<ANorvoCameraRecord>(TEXT("Elsewhere"));
	ANorvoCameraPreview* Preview = SpawnCamera<ANorvoCameraPreview>(TEXT("Elsewhere"));
	Preview->SetCameraIdent(2);
	Preview->GetNorvoLiveLink()->SubjectRepresentation.Subject = FLiveLinkSubjectName(FName(TEXT("Elsewhere")));

	Manager->UpdateStatus();
	EXPECT_EQ(Automatic->GetNorvoLiveLink()->SubjectRepresentation.Subject.Name, FName(TEXT("Cam1")));
	EXPECT_EQ(ByHand->GetNorvoLiveLink()->SubjectRepresentation.Subject.Name, FName(TEXT("Elsewhere")));
	EXPECT_EQ(Preview->GetNorvoLiveLink()->SubjectRepresentation.Subject.Name, FName(TEXT("cam2"))) << "the subject of its camera number";
	EXPECT_EQ(Manager->CameraSubjectName, TEXT("Elsewhere"));
}
