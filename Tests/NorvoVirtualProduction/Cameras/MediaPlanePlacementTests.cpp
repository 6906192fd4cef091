#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraAR.h"
#include "Components/StaticMeshComponent.h"
#include "Mattes/NorvoSphere.h"
#include "Media/NorvoMediaPlane.h"
#include "NorvoSceneTest.h"
#include <gtest/gtest.h>

namespace
{
	/** A camera with its media plane attached, as the operator sets one up. */
	class MediaPlanePlacement : public FNorvoSceneTest
	{
	protected:
		ANorvoCameraAR* Camera = nullptr;
		ANorvoMediaPlane* Plane = nullptr;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			Camera = Spawn<ANorvoCameraAR>(FVector(120.f, -40.f, 170.f), FRotator(0.f, 30.f, 0.f));
			Plane = Spawn<ANorvoMediaPlane>();
			ASSERT_TRUE(Plane->AttachToComponent(Camera->GetCameraComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale));
			Camera->MediaPlane = Plane;
		}

		/** The scale that fills a horizontal field of view of FieldOfView degrees at Distance with the 160-wide plane. */
		static float FillingScale(float FieldOfView, float Distance)
		{
			return FMath::Tan(FMath::DegreesToRadians(FieldOfView) / 2.f) * 2.f * Distance / 160.f;
		}

		void ExpectPlaneAt(float Distance, float Scale, const char* When)
		{
			const UStaticMeshComponent* Mesh = Plane->MediaMesh;
			EXPECT_NEAR(Mesh->GetRelativeLocation().X, Distance, 1e-3f) << When;
			EXPECT_EQ(Mesh->GetRelativeLocation().Y, 0.f) << When;
			EXPECT_NEAR(Mesh->GetRelativeScale3D().X, 1.6f * Scale, 1e-4f) << When;
			EXPECT_NEAR(Mesh->GetRelativeScale3D().Y, 0.9f * Scale, 1e-4f) << When;
			EXPECT_NEAR(Mesh->GetRelativeScale3D().Z, Scale, 1e-4f) << When;
		}
	};
}

TEST(NorvoMediaPlane, IsPlacedAheadOfItsParentAndScaledAsAFrame)
{
	FNorvoTestProject Project{GNorvoQuietMultiEngine};
	FScopedTestEngine Engine{Project.MakeOptions()};
	ASSERT_TRUE(Engine.IsRunning());
	ANorvoMediaPlane* Plane = Engine.GetEditorWorld()->SpawnActor<ANorvoMediaPlane>();
	Plane->SetRelativeDistanceAndScale(500.f, 2.f);
	EXPECT_EQ(Plane->MediaMesh->GetRelativeLocation(), FVector(500.f, 0.f, 0.f));
	EXPECT_EQ(Plane->MediaMesh->GetRelativeRotation(), FRotator(0.f, 90.f, 90.f));
	EXPECT_TRUE(Plane->MediaMesh->GetRelativeScale3D().Equals(FVector(3.2f, 1.8f, 2.f), 1e-5f));
}

TEST_F(MediaPlanePlacement, InCameraModeThePlaneFillsTheViewAtTheDistanceSetByHand)
{
	Camera->MediaPlaneDistanceOffset = 20.f;
	Camera->MediaPlaneScalingFactor = 1.5f;
	Step();
	ExpectPlaneAt(520.f, FillingScale(90.f, 520.f) * 1.5f, "default distance plus offset");

	Camera->GetCameraComponent()->SetFieldOfView(40.f);
	Camera->MediaPlaneDistance = 300.f;
	Step();
	ExpectPlaneAt(320.f, FillingScale(40.f, 320.f) * 1.5f, "a narrower lens and a nearer subject");
}

TEST_F(MediaPlanePlacement, InFocalDistanceModeThePlaneFollowsTheFocusUpToTwentyMetres)
{
	Camera->MediaPlaneDistanceMode = EMediaPlaneDistanceMode::FocalDistance;
	Camera->MediaPlaneDistanceOffset = 10.f;
	FPostProcessSettings& PostProcess = Camera->GetCameraComponent()->PostProcessSettings;

	PostProcess.DepthOfFieldFocalDistance = 350.f;
	Step();
	ExpectPlaneAt(360.f, FillingScale(90.f, 360.f), "in focus at 350");

	PostProcess.DepthOfFieldFocalDistance = 3500.f;
	Step();
	EXPECT_EQ(Camera->MediaPlaneDistance, 2000.f);
	ExpectPlaneAt(2010.f, FillingScale(90.f, 2010.f), "beyond 2000");

	PostProcess.DepthOfFieldFocalDistance = 0.f;
	Step();
	EXPECT_EQ(Camera->MediaPlaneDistance, 2000.f) << "no focus keeps the last distance";
}

TEST_F(MediaPlanePlacement, InActorModeTheDistanceIsTheActorsDepthInFrontOfTheCamera)
{
	AActor* Subject = Spawn<ANorvoSphere>();
	Camera->MediaPlaneDistanceMode = EMediaPlaneDistanceMode::Actor;
	Camera->MediaPlaneActor = Subject;
	const FVector Forward = Camera->GetCameraComponent()->GetForwardVector();
	const FVector Side = FRotator(0.f, 120.f, 0.f).Vector();

	// 300 ahead, whatever the sideways offset and wherever the camera stands.
	Subject->SetActorLocation(Camera->GetCameraComponent()->GetComponentLocation() + Forward * 300.f + Side * 75.f);
	Step();
	EXPECT_NEAR(Camera->MediaPlaneDistance, 300.f, 1e-2f);
	ExpectPlaneAt(300.f, FillingScale(90.f, 300.f), "300 ahead");

	Subject->SetActorLocation(Camera->GetCameraComponent()->GetComponentLocation() - Forward * 80.f);
	Step();
	EXPECT_NEAR(Camera->MediaPlaneDistance, -80.f, 1e-2f) << "an actor behind the camera gives a negative distance";
}

TEST_F(MediaPlanePlacement, EditingAPlanePropertyPlacesThePlaneAtOnce)
{
	Camera->MediaPlaneDistance = 250.f;
	FPropertyChangedEvent Event(ANorvoCameraBase::StaticClass()->FindPropertyByName(TEXT("MediaPlaneDistance")));
	Camera->PostEditChangeProperty(Event);
	ExpectPlaneAt(250.f, FillingScale(90.f, 250.f), "without a tick");
}
