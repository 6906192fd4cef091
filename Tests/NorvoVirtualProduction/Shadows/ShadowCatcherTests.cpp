/*
 * Tests the shadow catcher actor through play-in-editor. Shadow actors and a catcher are spawned
 * in the editor world, play starts, and the play world's copy of the catcher is found by its tag.
 * Each test then steps frames and checks what the catcher did. One test hooks the scene-capture
 * broadcast to inspect state in the middle of a capture and then checks that the state is restored
 * afterwards. The others cover how the capture area scales with ShadowSize, following an AR camera
 * and its compositing material, and update requests made off the game thread.
 */
#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoSceneCaptureComponent2D.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "NorvoTestProject.h"
#include "Shadows/NorvoShadowCatcher.h"
#include "Shadows/NorvoShadowPlane.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	// Fixture that adds shadow-actor construction and play-world lookup to the engine test base.
	class ShadowCatcher : public FNorvoEngineTest
	{
	protected:
		/** An actor tagged "shadow" whose root is a plain scene component with a mesh as its first child. */
		AActor* SpawnShadowActor(UWorld* World, bool bVisible)
		{
			AActor* Actor = World->SpawnActor<AActor>();
			USceneComponent* Root = NewObject<USceneComponent>(Actor, TEXT("Root"));
			Actor->SetRootComponent(Root);
			// The mesh is attached before either component registers, so the root already has it
			// as a child when it registers.
			UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor, TEXT("Mesh"));
			Mesh->SetupAttachment(Root);
			Mesh->RegisterComponent();
			Root->RegisterComponent();
			// Passing true propagates the visibility to children, so the mesh's own visibility
			// matches bVisible; MeshOf(...)->IsVisible() checks this later.
			Root->SetVisibility(bVisible, true);
			// The tests expect the catcher to pick up every actor carrying this tag once play
			// starts.
			Actor->Tags.Add(TEXT("shadow"));
			return Actor;
		}

		static UStaticMeshComponent* MeshOf(AActor* Actor)
		{
			// Indexes the first attach child without a check, so it only fits actors built by
			// SpawnShadowActor, whose single child is the mesh.
			return Cast<UStaticMeshComponent>(Actor->GetRootComponent()->GetAttachChildren()[0]);
		}

		/** The play world's copy of the actor tagged Tag. */
		template <class T>
		T* FindPlaying(const TCHAR* Tag)
		{
			TArray<AActor*> Found;
			UGameplayStatics::GetAllActorsWithTag(Engine.GetPlayWorld(), Tag, Found);
			// Returns null when there are no matches or more than one, so callers ASSERT_NE on the
			// result before using it.
			return Found.Num() == 1 ? Cast<T>(Found[0]) : nullptr;
		}
	};
}

TEST_F(ShadowCatcher, CapturesEveryFrameWithTheShadowActorsHiddenAndGivesThemBackAsTheyWere)
{
	UWorld* EditorWorld = Engine.GetEditorWorld();
	// One visible and one hidden actor are spawned before play, so the play world starts with
	// copies of both.
	SpawnShadowActor(EditorWorld, true);
	SpawnShadowActor(EditorWorld, false);
	ANorvoShadowCatcher* Placed = EditorWorld->SpawnActor<ANorvoShadowCatcher>();
	ASSERT_NE(Placed, nullptr);
	ASSERT_TRUE(Engine.StartPlayInEditor());

	TArray<AActor*> Catchers;
	UGameplayStatics::GetAllActorsWithTag(Engine.GetPlayWorld(), TEXT("NorvoShadowCatcher"), Catchers);
	ASSERT_EQ(Catchers.Num(), 1);
	ANorvoShadowCatcher* Catcher = Cast<ANorvoShadowCatcher>(Catchers[0]);
	// Index 0 is taken as the shown actor and index 1 as the hidden one, so the test relies on the
	// catcher listing them in spawn order.
	ASSERT_EQ(Catcher->GetShadowActors().Num(), 2);
	AActor* Shown = Catcher->GetShadowActors()[0];
	AActor* Hidden = Catcher->GetShadowActors()[1];
	for (AActor* Actor : {Shown, Hidden})
	{
		// The mesh under the plain root stands for the actor: lit by channel 0, casting its shadow while hidden.
		EXPECT_TRUE(MeshOf(Actor)->bCastHiddenShadow);
		EXPECT_TRUE(MeshOf(Actor)->bRenderCustomDepth);
	}
	// The count is 3: the two shadow actors plus the catcher itself, which carries the plane.
	EXPECT_EQ(Catcher->ShadowCapture->ShowOnlyActors.Num(), 3) << "the shadow actors and the catcher";

	// During the capture the shadow actors are hidden and in channel 1, the catcher plane shown.
	int32 Captures = 0;
	// The broadcast fires for every scene capture in the world, so the lambda ignores any capture
	// that is not the catcher's own.
	FDelegateHandle Handle = USceneCaptureComponent2D::StandInOnCaptureScene().AddLambda([&](USceneCaptureComponent2D* Capture)
	{
		if (Capture != Catcher->ShadowCapture)
		{
			return;
		}
		++Captures;
		EXPECT_FALSE(MeshOf(Shown)->IsVisible());
		EXPECT_TRUE(MeshOf(Shown)->LightingChannels.bChannel1);
		EXPECT_FALSE(MeshOf(Shown)->LightingChannels.bChannel0);
		EXPECT_TRUE(Catcher->GetShadowCatcherPlane()->IsVisible());
	});
	// Two frames give two captures, one per frame.
	Engine.StepFrames(2);
	// The lambda holds Captures and Catcher by reference, so it is removed before the test's
	// locals go out of scope.
	USceneCaptureComponent2D::StandInOnCaptureScene().Remove(Handle);
	EXPECT_EQ(Captures, 2);
	EXPECT_TRUE(MeshOf(Shown)->IsVisible());
	// The catcher restores each actor's prior visibility instead of setting it to visible, so the
	// hidden one stays hidden.
	EXPECT_FALSE(MeshOf(Hidden)->IsVisible()) << "an actor hidden on purpose stays hidden";
	EXPECT_TRUE(MeshOf(Shown)->LightingChannels.bChannel0);
	EXPECT_FALSE(MeshOf(Shown)->LightingChannels.bChannel1);
	EXPECT_FALSE(Catcher->GetShadowCatcherPlane()->IsVisible());
}

TEST_F(ShadowCatcher, TheCaptureAreaFollowsTheShadowSize)
{
	ANorvoShadowCatcher* Catcher = Engine.GetEditorWorld()->SpawnActor<ANorvoShadowCatcher>();
	ANorvoShadowPlane* Plane = Engine.GetEditorWorld()->SpawnActor<ANorvoShadowPlane>();
	Catcher->SetShadowPlane(Plane);
	ASSERT_TRUE(Engine.StartPlayInEditor());
	TArray<AActor*> Catchers;
	UGameplayStatics::GetAllActorsWithTag(Engine.GetPlayWorld(), TEXT("NorvoShadowCatcher"), Catchers);
	ANorvoShadowCatcher* Playing = Cast<ANorvoShadowCatcher>(Catchers[0]);
	// With ShadowSize 1000, the plane is scaled by 1000 / 100 = 10 on X and Y. The capture sits
	// 1000 / 2 = 500 above the plane with a 90-degree FOV, so it sees 2 × 500 × tan(45°) = 1000
	// units across, which matches the size.
	Playing->ShadowSize = 1000.f;
	// The new size only takes effect after a tick.
	Engine.StepFrames(1);
	EXPECT_EQ(Playing->GetShadowCatcherPlane()->GetRelativeScale3D(), FVector(10.f, 10.f, 1.f));
	// Without an AR camera the capture looks down from half the size above the plane.
	EXPECT_EQ(Playing->ShadowCapture->GetRelativeLocation(), FVector(0.f, 0.f, 500.f));
	EXPECT_EQ(Playing->ShadowCapture->FOVAngle, 90.f);
}

TEST_F(ShadowCatcher, WithAnARCameraTheCaptureSeesWhatTheCameraSeesAndTheCompositingGetsTheShadowSettings)
{
	// The camera starts at one pose in the editor and is moved later in play, so the capture must
	// track the live pose and not the spawn pose.
	Engine.GetEditorWorld()->SpawnActor<ANorvoCameraAR>(FVector(100.f, 0.f, 200.f), FRotator(-30.f, 45.f, 0.f));
	Engine.GetEditorWorld()->SpawnActor<ANorvoShadowCatcher>();
	ASSERT_TRUE(Engine.StartPlayInEditor());
	ANorvoCameraAR* Camera = FindPlaying<ANorvoCameraAR>(TEXT("NorvoCameraAR"));
	ANorvoShadowCatcher* Catcher = FindPlaying<ANorvoShadowCatcher>(TEXT("NorvoShadowCatcher"));
	ASSERT_NE(Camera, nullptr);
	ASSERT_NE(Catcher, nullptr);
	UCameraComponent* Lens = Camera->FindComponentByClass<UCameraComponent>();
	// The dynamic material the catcher is expected to write its shadow settings into.
	UMaterialInstanceDynamic* Compositing = Camera->PPAfterTonemapperMaterialInstance;
	ASSERT_NE(Lens, nullptr);
	ASSERT_NE(Compositing, nullptr);

	// The camera moves and zooms while playing: the capture follows it from the next frame.
	Camera->SetActorLocationAndRotation(FVector(-250.f, 40.f, 180.f), FRotator(-20.f, 10.f, 0.f));
	Lens->FieldOfView = 35.f;
	// Each case pairs a catcher field, reached through a pointer-to-member, with the material
	// scalar it should set, so one table drives both the writes and the checks.
	struct FCase
	{
		float ANorvoShadowCatcher::*Setting;
		const TCHAR* Parameter;
		float Value;
	};
	const FCase Cases[] = {
		{&ANorvoShadowCatcher::ShadowGammaCorrection, TEXT("GammaCorrection"), 0.6f},
		{&ANorvoShadowCatcher::ShadowLiftCorrection, TEXT("LiftCorrection"), 0.35f},
		{&ANorvoShadowCatcher::ShadowFeatheredEdge, TEXT("FeatherEdge"), 0.1f},
		{&ANorvoShadowCatcher::ShadowBlurAmount, TEXT("BlurAmount"), 9.f},
	};
	for (const FCase& Case : Cases)
	{
		Catcher->*Case.Setting = Case.Value;
	}
	// One frame is enough for the new FOV, transform and all four scalars to reach the capture and
	// the material.
	Engine.StepFrames(1);
	EXPECT_FLOAT_EQ(Catcher->ShadowCapture->FOVAngle, 35.f);
	// A 1e-3 tolerance absorbs float error from composing the transforms.
	EXPECT_TRUE(Catcher->ShadowCapture->GetComponentTransform().Equals(Lens->GetComponentTransform(), 1e-3f));
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(Compositing->K2_GetScalarParameterValue(Case.Parameter), Case.Value) << TCHAR_TO_UTF8(Case.Parameter);
	}
}

TEST_F(ShadowCatcher, AnUpdateAskedForFromAnotherThreadHappensOnTheGameThread)
{
	UWorld* EditorWorld = Engine.GetEditorWorld();
	EditorWorld->SpawnActor<ANorvoShadowCatcher>();
	ASSERT_TRUE(Engine.StartPlayInEditor());
	ANorvoShadowCatcher* Catcher = FindPlaying<ANorvoShadowCatcher>(TEXT("NorvoShadowCatcher"));
	ASSERT_NE(Catcher, nullptr);
	EXPECT_EQ(Catcher->GetShadowActors().Num(), 0);

	// A level streamed in later brings an actor to shadow; a loader thread asks for the update.
	AActor* Streamed = SpawnShadowActor(Engine.GetPlayWorld(), true);
	std::thread Loader([Catcher]() { Catcher->DelayedUpdateShadowActors(); });
	// Joining ensures DelayedUpdateShadowActors has returned before the list is checked.
	Loader.join();
	EXPECT_EQ(Catcher->GetShadowActors().Num(), 0) << "nothing is touched off the game thread";
	// The deferred update runs during this game-thread frame.
	Engine.StepFrames(1);
	ASSERT_EQ(Catcher->GetShadowActors().Num(), 1);
	EXPECT_EQ(Catcher->GetShadowActors()[0], Streamed);
	EXPECT_TRUE(MeshOf(Streamed)->bCastHiddenShadow);

	// A catcher gone before the game thread runs the update is left alone.
	std::thread LateLoader([Catcher]() { Catcher->DelayedUpdateShadowActors(); });
	LateLoader.join();
	// The update is queued first and the catcher destroyed next, so the following frame runs the
	// update against a catcher that is gone. The test passes if that frame completes.
	ASSERT_TRUE(Catcher->Destroy());
	Engine.StepFrames(1);
}
