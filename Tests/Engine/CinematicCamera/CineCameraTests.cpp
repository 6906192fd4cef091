/*
 * Checks the engine's camera actors in a fresh game world: how a cine camera actor lays out its
 * components and follows its actor, and how its field of view, focal length, filmback and lens
 * limits stay in step. Each test gets its own world from the fixture, made and begun in SetUp and
 * destroyed in TearDown.
 */
#include "CoreMinimal.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "Engine/World.h"
#include <gtest/gtest.h>

namespace
{
	class CineCameraTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			ASSERT_NE(World, nullptr);
			// BeginPlay is called before any test spawns actors, so the actors a test spawns start
			// in a world that is already playing.
			World->BeginPlay();
		}

		void TearDown() override
		{
			// A failed assertion in SetUp leaves World null, and this check keeps TearDown from
			// destroying a world that was never made.
			if (World)
			{
				World->DestroyWorld(false);
			}
		}

		UWorld* World = nullptr;
	};
}

TEST_F(CineCameraTest, CameraActorsHangTheirCameraUnderASceneRoot)
{
	ACameraActor* Plain = World->SpawnActor<ACameraActor>();
	ACineCameraActor* Cine = World->SpawnActor<ACineCameraActor>();
	ASSERT_NE(Plain, nullptr);
	ASSERT_NE(Cine, nullptr);

	ASSERT_NE(Plain->GetCameraComponent(), nullptr);
	EXPECT_EQ(Plain->GetCameraComponent()->GetClass(), UCameraComponent::StaticClass());
	EXPECT_EQ(Plain->GetCameraComponent()->FieldOfView, 90.f);

	// The cine actor keeps its parent's layout; only the camera component's class differs.
	UCineCameraComponent* Camera = Cine->GetCineCameraComponent();
	ASSERT_NE(Camera, nullptr);
	EXPECT_EQ(Camera, Cine->GetCameraComponent());
	EXPECT_EQ(Camera->GetFName(), FName(TEXT("CameraComponent")));
	ASSERT_NE(Cine->GetRootComponent(), nullptr);
	EXPECT_EQ(Cine->GetRootComponent()->GetFName(), FName(TEXT("SceneComponent")));
	EXPECT_EQ(Camera->GetAttachParent(), Cine->GetRootComponent());
	EXPECT_EQ(Cine->FindComponentByClass<UCameraComponent>(), Camera);
	EXPECT_TRUE(Camera->IsRegistered());

	// The camera follows the actor.
	Cine->SetActorLocation(FVector(100.f, 0.f, 50.f));
	EXPECT_EQ(Camera->GetComponentLocation(), FVector(100.f, 0.f, 50.f));
}

TEST_F(CineCameraTest, FieldOfViewFollowsFilmbackAndFocalLength)
{
	ACineCameraActor* Cine = World->SpawnActor<ACineCameraActor>();
	ASSERT_NE(Cine, nullptr);
	UCineCameraComponent* Camera = Cine->GetCineCameraComponent();
	ASSERT_NE(Camera, nullptr);

	// The horizontal angle from sensor width and focal length, 2·atan(w / 2f): a 23.76 mm sensor
	// behind a 35 mm lens gives 2·atan(0.3394), about 37.5 degrees.
	const auto ExpectedFov = [](float SensorWidth, float FocalLength)
	{
		return FMath::RadiansToDegrees(2.f * FMath::Atan(SensorWidth / (2.f * FocalLength)));
	};
	EXPECT_EQ(Camera->CurrentFocalLength, 35.f);
	EXPECT_NEAR(Camera->FieldOfView, ExpectedFov(23.76f, 35.f), 1e-3f);
	// The default filmback is 23.76 by 13.365 mm, an aspect ratio of about 1.778.
	EXPECT_NEAR(Camera->AspectRatio, 23.76f / 13.365f, 1e-4f);
	// The vertical angle uses the sensor height over twice the focal length, 2 × 35 = 70.
	EXPECT_NEAR(Camera->GetVerticalFieldOfView(), FMath::RadiansToDegrees(2.f * FMath::Atan(13.365f / 70.f)), 1e-3f);

	Camera->SetCurrentFocalLength(12.f);
	EXPECT_NEAR(Camera->FieldOfView, ExpectedFov(23.76f, 12.f), 1e-3f);

	// A field of view set through the base class becomes a focal length, so both stay in step.
	UCameraComponent* AsCamera = Camera;
	AsCamera->SetFieldOfView(90.f);
	// At 90 degrees the half angle's tangent is 1, so the focal length comes out as half the
	// sensor width: 23.76 / 2 = 11.88 mm.
	EXPECT_NEAR(Camera->CurrentFocalLength, 23.76f / 2.f, 1e-3f);
	EXPECT_NEAR(Camera->FieldOfView, 90.f, 1e-3f);

	FCameraFilmbackSettings FullFrame;
	FullFrame.SensorWidth = 36.f;
	FullFrame.SensorHeight = 24.f;
	Camera->SetFilmback(FullFrame);
	EXPECT_NEAR(Camera->Filmback.SensorAspectRatio, 1.5f, 1e-5f);
	EXPECT_NEAR(Camera->AspectRatio, 1.5f, 1e-5f);
	// The new filmback keeps the 11.88 mm focal length, so the angle is worked out again from the
	// 36 mm width.
	EXPECT_NEAR(Camera->FieldOfView, ExpectedFov(36.f, 23.76f / 2.f), 1e-3f);

	// The lens's range bounds the focal length; angles no lens gives leave it as it is.
	Camera->SetCurrentFocalLength(0.5f);
	// 0.5 mm is below the lens's minimum, so the focal length is held at that minimum.
	EXPECT_EQ(Camera->CurrentFocalLength, Camera->LensSettings.MinFocalLength);
	Camera->SetCurrentFocalLength(50.f);
	// No positive, finite focal length gives an angle of 0 or less, or of 180 degrees or more.
	for (const float Impossible : {0.f, -10.f, 180.f, 400.f})
	{
		AsCamera->SetFieldOfView(Impossible);
		EXPECT_EQ(Camera->CurrentFocalLength, 50.f) << Impossible;
	}
}
