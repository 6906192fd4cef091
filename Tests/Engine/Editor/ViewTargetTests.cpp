/*
 * Checks, in a game world of the editor test project, how a player's camera manager follows the
 * controller's view target. It switches at once without a blend and only after a timed blend runs
 * out, and otherwise falls back to the target's own place or to the controller. Frames are stepped
 * through the engine to let the blend run.
 */
#include "CoreMinimal.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include <gtest/gtest.h>

namespace
{
	/** A game of the editor test project: its player has a controller, and the controller a camera. */
	class ViewTargetTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override { return EditorTestProjectOptions(true); }

		// Every test here spawns into the game world these options produce, not the editor world.
		UWorld* World() { return Engine().GetGameWorld(); }

		// Spawns a camera actor and sets its component's field of view, the value the camera
		// manager should report once it looks through that camera.
		ACameraActor* SpawnCamera(const FVector& Location, const FRotator& Rotation, float FieldOfView)
		{
			ACameraActor* Camera = World()->SpawnActor<ACameraActor>(Location, Rotation);
			Camera->GetCameraComponent()->SetFieldOfView(FieldOfView);
			return Camera;
		}
	};
}

TEST_F(ViewTargetTest, ThePlayerLooksThroughItsViewTargetsCameraAndChangesOverAfterTheBlend)
{
	APlayerController* Player = UGameplayStatics::GetPlayerController(World(), 0);
	ASSERT_NE(Player, nullptr);
	APlayerCameraManager* PlayerCamera = Player->PlayerCameraManager;
	ASSERT_NE(PlayerCamera, nullptr) << "the controller makes its camera";
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(World(), 0), PlayerCamera);
	// Index 1 is null because the game has one player.
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(World(), 1), nullptr);
	EXPECT_EQ(PlayerCamera->GetOwner(), Player);
	EXPECT_EQ(Player->GetViewTarget(), Player) << "a player looks through its controller until told otherwise";
	EXPECT_EQ(PlayerCamera->GetFOVAngle(), PlayerCamera->DefaultFOV);

	ACameraActor* Near = SpawnCamera(FVector(100.f, 0.f, 50.f), FRotator(-10.f, 30.f, 0.f), 60.f);
	Player->SetViewTargetWithBlend(Near);
	EXPECT_EQ(Player->GetViewTarget(), Near) << "no blend time: at once";
	EXPECT_TRUE(PlayerCamera->GetCameraLocation().Equals(FVector(100.f, 0.f, 50.f), 1e-3f));
	EXPECT_TRUE(PlayerCamera->GetCameraRotation().Equals(FRotator(-10.f, 30.f, 0.f), 1e-3f));
	EXPECT_FLOAT_EQ(PlayerCamera->GetFOVAngle(), 60.f);
	EXPECT_EQ(PlayerCamera->BlendParams.BlendTime, 0.f);
	EXPECT_EQ(PlayerCamera->BlendParams.BlendFunction, VTBlend_Linear);

	// A blend of half a second at 25 frames a second: the view changes over on the frame the blend ends.
	ACameraActor* Far = SpawnCamera(FVector(-500.f, 0.f, 0.f), FRotator(0.f, 180.f, 0.f), 40.f);
	// The arguments are a 0.5 s blend, a cubic curve, exponent 2 and a locked outgoing view; the
	// four checks that follow read them back from BlendParams.
	Player->SetViewTargetWithBlend(Far, 0.5f, VTBlend_Cubic, 2.f, true);
	EXPECT_EQ(PlayerCamera->BlendParams.BlendTime, 0.5f);
	EXPECT_EQ(PlayerCamera->BlendParams.BlendFunction, VTBlend_Cubic);
	EXPECT_EQ(PlayerCamera->BlendParams.BlendExp, 2.f);
	EXPECT_TRUE(PlayerCamera->BlendParams.bLockOutgoing);
	// 11 frames at 25 frames a second are 0.44 s, less than the 0.5 s blend, so the target is
	// still Near.
	Engine().StepFrames(11);
	EXPECT_EQ(Player->GetViewTarget(), Near) << "the blend still runs";
	// Two more frames make 13, or 0.52 s, past 0.5 s, so the target becomes Far and the field of
	// view Far's 40.
	Engine().StepFrames(2);
	EXPECT_EQ(Player->GetViewTarget(), Far);
	EXPECT_FLOAT_EQ(PlayerCamera->GetFOVAngle(), 40.f);

	// Looking through an actor without a camera: its own place, the default field of view.
	AEditorTestActor* Plain = World()->SpawnActor<AEditorTestActor>(FVector(7.f, 8.f, 9.f), FRotator(0.f, 90.f, 0.f));
	Player->SetViewTargetWithBlend(Plain);
	EXPECT_EQ(PlayerCamera->GetFOVAngle(), PlayerCamera->DefaultFOV);
	EXPECT_TRUE(PlayerCamera->GetCameraLocation().Equals(FVector(7.f, 8.f, 9.f), 1e-3f));
	Player->SetViewTargetWithBlend(nullptr);
	EXPECT_EQ(Player->GetViewTarget(), Player) << "no target is the controller";

	Player->Destroy();
	EXPECT_TRUE(PlayerCamera->IsPendingKillPending()) << "the camera goes with its controller";
}
