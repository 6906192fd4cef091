/*
 * Tests the Norvo tracked camera actors against a LiveLink client holding a Norvo source with two
 * subjects. Frames are pushed into the source, and a camera's controller is pointed at a subject
 * the way the manager does it. The tests then read GetTrackingData or tick the world and check
 * where the camera and its lens end up. Each test spawns its actors into a world created and begun
 * in SetUp and destroyed in TearDown.
 */
#include "CoreMinimal.h"
#include "CineCameraComponent.h"
#include "Engine/World.h"
#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "LiveLinkNorvoTypes.h"
#include "Modules/ModuleManager.h"
#include "NorvoCameraCG.h"
#include "NorvoCameraCGBase.h"
#include "NorvoCameraNDisplay.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoLiveLinkRole.h"
#include "NorvoLiveLinkSource.h"
#include <gtest/gtest.h>

namespace
{
	/** A playing world and a Norvo source with two Kynmar subjects in the engine's LiveLink client. */
	class NorvoCameraTest : public ::testing::Test
	{
	protected:
		// LiveLink must be loaded before the client feature is fetched; both subjects exist, but
		// no frames are pushed here.
		void SetUp() override
		{
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("LiveLink")), nullptr);
			Client = &IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
			Source = MakeShared<FNorvoLiveLinkSource>();
			Client->AddSource(Source);
			ASSERT_TRUE(Source->AddSubject(TEXT("Kynmar1")));
			ASSERT_TRUE(Source->AddSubject(TEXT("Kynmar2")));

			World = UWorld::CreateWorld(EWorldType::Game, false);
			ASSERT_NE(World, nullptr);
			// BeginPlay is called before any spawn so that spawned controllers have begun play, as
			// the first test checks.
			World->BeginPlay();
		}

		// The world goes first, then the sources, then the module; Client is checked because a
		// test nulls it after unloading LiveLink itself.
		void TearDown() override
		{
			if (World)
			{
				World->DestroyWorld(false);
			}
			if (Client)
			{
				Client->RemoveAllSources();
			}
			FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
		}

		// Every frame has lens data and a yaw of 30°; FxVirtualCam defaults to 1920, the same
		// value a default frame carries.
		static FLiveLinkNorvoFrameData MakeFrame(const FVector& Location, ENorvoTrackingStatus Status, float FxVirtualCam = 1920.f)
		{
			FLiveLinkNorvoFrameData Frame;
			Frame.Transform = FTransform(FRotator(0.f, 30.f, 0.f), Location);
			Frame.TrackingStatus = Status;
			Frame.bHasLensData = true;
			Frame.FxVirtualCam = FxVirtualCam;
			return Frame;
		}

		/** What the manager does when it gives a camera a subject. */
		static void FollowSubject(UNorvoLiveLinkComponentController* Controller, const TCHAR* Subject)
		{
			Controller->SubjectRepresentation.Subject = FName(Subject);
			Controller->SubjectRepresentation.Role = UNorvoLiveLinkRole::StaticClass();
			// Called after both fields are set, so the controller picks up the new subject and
			// role together.
			Controller->OnSubjectRoleChanged();
		}

		void Tick()
		{
			// A single step of 1/25 s, which is enough for the actor to apply the latest frame.
			World->Tick(LEVELTICK_All, 1.f / 25.f);
		}

		ILiveLinkClient* Client = nullptr;
		TSharedPtr<FNorvoLiveLinkSource> Source;
		UWorld* World = nullptr;
	};
}

TEST_F(NorvoCameraTest, TrackedCamerasCarryACineCameraAndTheNorvoController)
{
	ANorvoCameraCG* Camera = World->SpawnActor<ANorvoCameraCG>();
	ANorvoCameraCGBase* Base = World->SpawnActor<ANorvoCameraCGBase>();
	ANorvoCameraNDisplay* Cluster = World->SpawnActor<ANorvoCameraNDisplay>();
	ASSERT_NE(Camera, nullptr);
	ASSERT_NE(Base, nullptr);
	ASSERT_NE(Cluster, nullptr);

	// All three actor types are treated through the shared base: each needs a cine camera and a
	// controller named NorvoLiveLink.
	for (ANorvoCameraCGBase* Tracked : TArray<ANorvoCameraCGBase*>{Camera, Base, Cluster})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Tracked->GetName()));
		EXPECT_NE(Tracked->GetCineCameraComponent(), nullptr);
		UNorvoLiveLinkComponentController* Controller = Tracked->FindComponentByClass<UNorvoLiveLinkComponentController>();
		ASSERT_NE(Controller, nullptr);
		EXPECT_EQ(Controller, Tracked->GetNorvoLiveLink());
		EXPECT_EQ(Controller->GetFName(), FName(TEXT("NorvoLiveLink")));
		EXPECT_TRUE(Controller->HasBegunPlay());
		EXPECT_TRUE(Controller->SubjectRepresentation.Subject.IsNone());
		EXPECT_TRUE(Tracked->GetCameraTranform().Equals(FTransform::Identity)) << "no subject, no tracking";
	}
	// Only ANorvoCameraCG carries the NorvoCamera tag, and it has no other tag.
	EXPECT_TRUE(Camera->ActorHasTag(TEXT("NorvoCamera")));
	EXPECT_EQ(Camera->Tags.Num(), 1);
	EXPECT_FALSE(Base->ActorHasTag(TEXT("NorvoCamera")));
	EXPECT_FALSE(Cluster->ActorHasTag(TEXT("NorvoCamera")));
	EXPECT_TRUE(Camera->GetCameraComponent()->IsActive()) << "a camera to look through keeps its camera on";
}

TEST_F(NorvoCameraTest, TrackingDataIsTheLatestNorvoFrameOfTheSubjectOrADefaultFrame)
{
	ANorvoCameraCG* Camera = World->SpawnActor<ANorvoCameraCG>();
	ASSERT_NE(Camera, nullptr);
	UNorvoLiveLinkComponentController* Controller = Camera->GetNorvoLiveLink();
	ASSERT_NE(Controller, nullptr);

	// Only Kynmar1 gets a frame, so the cases cover a subject with a frame, one without, an
	// unknown name and an empty one.
	ASSERT_TRUE(Source->PushFrame(TEXT("Kynmar1"), MakeFrame(FVector(100.f, 0.f, 150.f), ENorvoTrackingStatus::OpticalGood, 1800.f)));

	struct FCase
	{
		const TCHAR* Subject;
		bool bHasFrame;
	};
	for (const FCase& Case : {FCase{TEXT("Kynmar1"), true}, FCase{TEXT("Kynmar2"), false}, FCase{TEXT("Nobody"), false}, FCase{TEXT(""), false}})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Subject));
		FollowSubject(Controller, Case.Subject);
		const FLiveLinkNorvoFrameData Data = Controller->GetTrackingData();
		if (Case.bHasFrame)
		{
			EXPECT_EQ(Data.TrackingStatus, ENorvoTrackingStatus::OpticalGood);
			EXPECT_TRUE(Data.bHasLensData);
			EXPECT_EQ(Data.FxVirtualCam, 1800.f);
			EXPECT_EQ(Data.Transform.GetLocation(), FVector(100.f, 0.f, 150.f));
			EXPECT_TRUE(Camera->GetCameraTranform().Equals(Data.Transform));
		}
		else
		{
			// The default frame reports NoData, no lens data and FxVirtualCam 1920, and the camera
			// transform stays at identity.
			EXPECT_EQ(Data.TrackingStatus, ENorvoTrackingStatus::NoData);
			EXPECT_FALSE(Data.bHasLensData);
			EXPECT_EQ(Data.FxVirtualCam, 1920.f);
			EXPECT_TRUE(Camera->GetCameraTranform().Equals(FTransform::Identity));
		}
	}

	// The Norvo frame is read whatever role the representation names; a newer frame replaces the older one.
	FollowSubject(Controller, TEXT("Kynmar1"));
	// With no role the Norvo frame must still be read.
	Controller->SubjectRepresentation.Role = nullptr;
	ASSERT_TRUE(Source->PushFrame(TEXT("Kynmar1"), MakeFrame(FVector(1.f, 2.f, 3.f), ENorvoTrackingStatus::Lost)));
	EXPECT_EQ(Controller->GetTrackingData().TrackingStatus, ENorvoTrackingStatus::Lost);
	EXPECT_EQ(Controller->GetTrackingData().Transform.GetLocation(), FVector(1.f, 2.f, 3.f));

	// Without the LiveLink client there is nothing to read.
	Client->RemoveAllSources();
	// Nulled so that TearDown does not touch a client whose module is already unloaded.
	Client = nullptr;
	FModuleManager::Get().UnloadModule(TEXT("LiveLink"));
	EXPECT_EQ(Controller->GetTrackingData().TrackingStatus, ENorvoTrackingStatus::NoData);
}

TEST_F(NorvoCameraTest, ANewSubjectMovesTheCameraAndItsLens)
{
	ANorvoCameraCG* Camera = World->SpawnActor<ANorvoCameraCG>();
	ASSERT_NE(Camera, nullptr);
	UNorvoLiveLinkComponentController* Controller = Camera->GetNorvoLiveLink();
	ASSERT_TRUE(Source->PushFrame(TEXT("Kynmar1"), MakeFrame(FVector(100.f, 0.f, 150.f), ENorvoTrackingStatus::OpticalGood, 1920.f)));
	ASSERT_TRUE(Source->PushFrame(TEXT("Kynmar2"), MakeFrame(FVector(-50.f, 20.f, 170.f), ENorvoTrackingStatus::OpticalGood, 960.f)));

	FollowSubject(Controller, TEXT("Kynmar1"));
	Tick();
	EXPECT_EQ(Camera->GetRootComponent()->GetRelativeLocation(), FVector(100.f, 0.f, 150.f));
	// The expected angles fit FOV = 2·atan(1920/Fx): Fx 1920 gives 2·atan(1) = 90°, and Fx 960
	// gives 2·atan(2) ≈ 126.87°.
	EXPECT_NEAR(Camera->GetCameraComponent()->FieldOfView, 90.f, 1e-3f);

	FollowSubject(Controller, TEXT("Kynmar2"));
	// Tracking data follows the new subject at once, but the actor only moves on the next Tick.
	EXPECT_EQ(Controller->GetTrackingData().Transform.GetLocation(), FVector(-50.f, 20.f, 170.f));
	Tick();
	EXPECT_EQ(Camera->GetRootComponent()->GetRelativeLocation(), FVector(-50.f, 20.f, 170.f));
	EXPECT_NEAR(Camera->GetCameraComponent()->FieldOfView, FMath::RadiansToDegrees(2.f * FMath::Atan(2.f)), 1e-3f);
	// Half of 23.76 divided by tan(FOV/2) = 2 gives 5.94, the expected focal length.
	EXPECT_NEAR(Camera->GetCineCameraComponent()->CurrentFocalLength, (23.76f / 2.f) / 2.f, 1e-3f) << "the cine lens follows the angle";

	// A cluster camera stays where it is put; its camera moves with the tracking.
	ANorvoCameraNDisplay* Cluster = World->SpawnActor<ANorvoCameraNDisplay>(FVector(500.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f));
	ASSERT_NE(Cluster, nullptr);
	FollowSubject(Cluster->GetNorvoLiveLink(), TEXT("Kynmar1"));
	Tick();
	EXPECT_EQ(Cluster->GetActorLocation(), FVector(500.f, 0.f, 0.f));
	EXPECT_EQ(Cluster->GetCameraComponent()->GetRelativeLocation(), FVector(100.f, 0.f, 150.f));
	// For a cluster, the camera transform is the camera component's relative transform, not the
	// actor's.
	EXPECT_TRUE(Cluster->GetCameraTranform().Equals(Cluster->GetCameraComponent()->GetRelativeTransform()));
}
