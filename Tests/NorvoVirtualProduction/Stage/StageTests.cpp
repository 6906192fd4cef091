/*
 * Checks how the stage actor handles cameras: when placed or constructed again, it finds or spawns
 * the camera classes that suit the mode in the settings and attaches them at zero offset. Cameras
 * that do not suit the mode are removed with a warning, whether they are attached or loose. A
 * stage spawned by a level sequence deals only with cameras spawned the same way. Only the first
 * stage in a level builds its axis gizmo and takes the NorvoStage tag, while a second one warns
 * and stays bare. SetUp puts the shared settings back to VFX mode with the pre-keyer key output on
 * before each test.
 */
#include "CoreMinimal.h"
#include "Cameras/NorvoCameraAR.h"
#include "Cameras/NorvoCameraPostKeyer.h"
#include "Cameras/NorvoCameraPreKeyerFill.h"
#include "Cameras/NorvoCameraPreKeyerKey.h"
#include "Cameras/NorvoCameraRecord.h"
#include "Cameras/NorvoCameraVFX.h"
#include "Components/StaticMeshComponent.h"
#include "EngineUtils.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoStage.h"
#include <gtest/gtest.h>

namespace
{
	// The stage logs these warnings under LogNorvoVirtualProduction; they are counted at Warning
	// verbosity.
	const TCHAR* const AttachedUnsuited = TEXT("The camera attached to the NorvoStage is not correct for this mode. Removing.");
	const TCHAR* const LooseUnsuited = TEXT("The camera in the scene is not correct for this mode. Removing.");
	const TCHAR* const SecondStage = TEXT("There is already a NorvoStage in this scene. There should only ever be one stage");

	class StageTest : public FNorvoSceneTest
	{
	protected:
		// The class default settings object, so a mode set here is seen by every stage spawned
		// afterwards.
		UNorvoVirtualProductionSettings* Settings = GetMutableDefault<UNorvoVirtualProductionSettings>();

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			Settings->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
			// With the key output on, PreKeyer mode adds a key camera next to the fill camera.
			Settings->bPreKeyerOutputKey = true;
		}

		// Keeps the order from GetAttachedActors, so comparing the classes also checks their
		// order, for example fill before key.
		static TArray<UClass*> AttachedClasses(const AActor* Stage)
		{
			TArray<AActor*> Attached;
			Stage->GetAttachedActors(Attached);
			TArray<UClass*> Classes;
			for (const AActor* Actor : Attached)
			{
				Classes.Add(Actor->GetClass());
			}
			return Classes;
		}

		/** The live actors of the world that carry a tag. */
		int32 CountTagged(const TCHAR* Tag) const
		{
			int32 Count = 0;
			for (TActorIterator<AActor> It(World()); It; ++It)
			{
				// Destroyed actors stay visible to the iterator until they are collected, so those
				// pending kill are skipped to count only the live ones.
				Count += It->ActorHasTag(Tag) && !It->IsPendingKillPending() ? 1 : 0;
			}
			return Count;
		}

		// Counts only Warning lines in the plugin's category that match Text.
		int32 Warnings(const TCHAR* Text) const { return Log.Count(Text, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Warning); }
	};
}

// Each case sets the mode and the key flag, spawns a stage and compares the camera classes
// attached to it. The studio and nDisplay modes get no camera.
TEST_F(StageTest, PlacingAStageSpawnsTheCameraOfTheModeUnderIt)
{
	const struct
	{
		ENorvoVirtualProductionMode Mode;
		bool bKey;
		TArray<UClass*> Expected;
	} Cases[] = {
		{ENorvoVirtualProductionMode::ZVP_VFX, true, {ANorvoCameraVFX::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_AR, true, {ANorvoCameraAR::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_PostKeyer, true, {ANorvoCameraPostKeyer::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_Recorder, true, {ANorvoCameraRecord::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_PreKeyer, false, {ANorvoCameraPreKeyerFill::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_PreKeyer, true, {ANorvoCameraPreKeyerFill::StaticClass(), ANorvoCameraPreKeyerKey::StaticClass()}},
		{ENorvoVirtualProductionMode::ZVP_StudioPreview, true, {}},
		{ENorvoVirtualProductionMode::ZVP_StudioProgram, true, {}},
		{ENorvoVirtualProductionMode::ZVP_nDisplay, true, {}},
	};
	const UEnum* Modes = StaticEnum<ENorvoVirtualProductionMode>();
	for (const auto& Case : Cases)
	{
		// The mode's enum name, plus " with key" when the flag is on, labels the failure messages
		// of each case.
		const std::string Name = TCHAR_TO_UTF8(*Modes->GetNameStringByValue((int64)Case.Mode)) + std::string(Case.bKey ? " with key" : "");
		Settings->Mode = Case.Mode;
		Settings->bPreKeyerOutputKey = Case.bKey;
		ANorvoStage* Stage = Spawn<ANorvoStage>(FVector(300.f, -200.f, 10.f), FRotator(0.f, 45.f, 0.f));
		EXPECT_EQ(AttachedClasses(Stage), Case.Expected) << Name;
		TArray<AActor*> Attached;
		Stage->GetAttachedActors(Attached);
		for (AActor* Camera : Attached)
		{
			// Each camera sits at zero relative offset, so it stands at the stage's world
			// location.
			EXPECT_EQ(Camera->GetRootComponent()->GetRelativeLocation(), FVector(0.f, 0.f, 0.f)) << Name;
			EXPECT_TRUE(Camera->GetActorLocation().Equals(FVector(300.f, -200.f, 10.f), 1e-3f)) << Name << ": at the stage";
		}

		// Constructed again (a move, a property edit, the level loading), the stage leaves its fitting cameras alone.
		Stage->RerunConstructionScripts();
		// Runs construction again and then a finished drag, the two paths that must not duplicate
		// or replace cameras that already suit the mode.
		Stage->PostEditMove(true);
		EXPECT_EQ(AttachedClasses(Stage), Case.Expected) << Name << ", constructed again";
		// Assumes every camera class carries the NorvoCamera tag, so the live count equals the
		// number of classes expected.
		EXPECT_EQ(CountTagged(TEXT("NorvoCamera")), Case.Expected.Num()) << Name << ": nothing more was spawned";

		// Clears the level for the next case: a leftover stage would make the next one a second
		// stage, and leftover cameras would be taken or removed.
		for (AActor* Camera : Attached)
		{
			Camera->Destroy();
		}
		Stage->Destroy();
	}
	// Since each case cleaned up after itself, no case ever met a camera from an earlier mode.
	EXPECT_EQ(Warnings(AttachedUnsuited) + Warnings(LooseUnsuited), 0);
}

// A fill camera that is already in the level is attached when the stage is placed, and only the
// key camera is spawned next to it.
TEST_F(StageTest, APreKeyerFillCameraAlreadyThereGetsOnlyItsKeyCamera)
{
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_PreKeyer;
	ANorvoCameraPreKeyerFill* Fill = Spawn<ANorvoCameraPreKeyerFill>();
	ANorvoStage* Stage = Spawn<ANorvoStage>();
	EXPECT_EQ(Fill->GetAttachParentActor(), Stage) << "a loose tracked camera is taken under the stage";
	EXPECT_EQ(AttachedClasses(Stage), (TArray<UClass*>{ANorvoCameraPreKeyerFill::StaticClass(), ANorvoCameraPreKeyerKey::StaticClass()}));

	// With a key camera anywhere in the level, none is added.
	Stage->Destroy();
	ANorvoStage* Second = Spawn<ANorvoStage>();
	EXPECT_EQ(CountTagged(TEXT("NorvoCameraPreKeyerKey")), 1);
	EXPECT_EQ(Second->GetRootComponent() != nullptr, true);
}

// Switching the mode and then reconstructing the stage removes the unsuited attached camera and
// spawns a suitable one.
TEST_F(StageTest, CamerasUnsuitedToTheModeAreRemovedAttachedOrLoose)
{
	// An AR stage switched to VFX and moved: the AR camera goes, a VFX camera comes.
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_AR;
	ANorvoStage* Stage = Spawn<ANorvoStage>();
	TArray<AActor*> Attached;
	Stage->GetAttachedActors(Attached);
	ASSERT_EQ(Attached.Num(), 1);
	AActor* ARCamera = Attached[0];
	Settings->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
	// A finished drag constructs the stage again under the new VFX mode.
	Stage->PostEditMove(true);
	EXPECT_TRUE(ARCamera->IsPendingKillPending());
	EXPECT_EQ(Warnings(AttachedUnsuited), 1);
	EXPECT_EQ(AttachedClasses(Stage), TArray<UClass*>{ANorvoCameraVFX::StaticClass()});

	// Loose cameras: an unsuited one is removed, a suitable one taken under the stage instead of spawning one, and a
	// camera a level sequence spawned is neither removed nor counted.
	for (AActor* Camera : TArray<AActor*>{Stage->FindNorvoCamera()})
	{
		Camera->Destroy();
	}
	// Clears the log, so the warning count below covers only the next construction.
	Log.Clear();
	ANorvoCameraAR* LooseAR = Spawn<ANorvoCameraAR>();
	ANorvoCameraVFX* LooseVFX = Spawn<ANorvoCameraVFX>(FVector(0.f, 50.f, 0.f));
	// Spawned deferred, so the SequencerActor tag is already present when its spawning finishes.
	ANorvoCameraAR* Sequenced = World()->SpawnActorDeferred<ANorvoCameraAR>(ANorvoCameraAR::StaticClass(), FTransform::Identity);
	Sequenced->Tags.Add(TEXT("SequencerActor"));
	Sequenced->FinishSpawning(FTransform::Identity);
	Stage->RerunConstructionScripts();
	EXPECT_TRUE(LooseAR->IsPendingKillPending());
	EXPECT_EQ(Warnings(LooseUnsuited), 1);
	EXPECT_EQ(LooseVFX->GetAttachParentActor(), Stage);
	// Attaching keeps the camera's place in the world, and here that same place, (0, 50, 0), is
	// read back as its relative location.
	EXPECT_EQ(LooseVFX->GetRootComponent()->GetRelativeLocation(), FVector(0.f, 50.f, 0.f)) << "taken with its relative place";
	EXPECT_FALSE(Sequenced->IsPendingKillPending());
	EXPECT_EQ(Sequenced->GetAttachParentActor(), nullptr);
	EXPECT_EQ(Stage->FindNorvoCamera(), LooseVFX);
	// Only one VFX-tagged actor is live, so the loose camera was used and no new one was spawned.
	EXPECT_EQ(CountTagged(TEXT("NorvoCameraVFX")), 1) << "none spawned";
}

TEST_F(StageTest, ASecondStageWarnsAndStaysAnEmptyActor)
{
	ANorvoStage* First = Spawn<ANorvoStage>();
	ASSERT_NE(First->Axis, nullptr);
	// The axis mesh component is the stage's root component.
	EXPECT_EQ(First->GetRootComponent(), First->Axis);
	EXPECT_EQ(First->Tags, (TArray<FName>{TEXT("NorvoStage"), TEXT("QLR-Remove")}));
	// The actor is hidden; only the editor shows it.
	EXPECT_TRUE(First->IsHidden()) << "hidden in game";
	// Checks that the gizmo's mesh and its label material loaded by name.
	ASSERT_NE(First->Axis->GetStaticMesh(), nullptr) << "the gizmo's content loads";
	EXPECT_EQ(First->Axis->GetStaticMesh()->GetName(), TEXT("Axis_Guide"));
	ASSERT_NE(First->Axis->GetMaterial(1), nullptr);
	EXPECT_EQ(First->Axis->GetMaterial(1)->GetName(), TEXT("NorvoAxisLabelMaterial"));
	EXPECT_EQ(Warnings(SecondStage), 0);

	// Placing a second stage logs the warning once and builds nothing: no axis, no root and no
	// tags.
	ANorvoStage* Second = Spawn<ANorvoStage>();
	EXPECT_EQ(Warnings(SecondStage), 1);
	EXPECT_EQ(Second->Axis, nullptr);
	EXPECT_EQ(Second->GetRootComponent(), nullptr);
	// Without the NorvoStage tag, a search of the level by tag finds only the first stage.
	EXPECT_TRUE(Second->Tags.IsEmpty()) << "never found as a stage";
}

TEST_F(StageTest, AStageALevelSequenceSpawnedOnlyGathersTheCamerasItSpawned)
{
	// A camera that a level sequence did not spawn; a sequence-spawned stage must leave it alone.
	ANorvoCameraVFX* Live = Spawn<ANorvoCameraVFX>();
	ANorvoCameraAR* Replayed = World()->SpawnActorDeferred<ANorvoCameraAR>(ANorvoCameraAR::StaticClass(), FTransform::Identity);
	Replayed->Tags.Add(TEXT("SequencerActor"));
	Replayed->FinishSpawning(FTransform::Identity);
	// Spawned deferred, so the stage already carries the SequencerActor tag when FinishSpawning
	// runs its construction.
	ANorvoStage* Stage = World()->SpawnActorDeferred<ANorvoStage>(ANorvoStage::StaticClass(), FTransform::Identity);
	Stage->Tags.Add(TEXT("SequencerActor"));
	Stage->FinishSpawning(FTransform::Identity);
	// The sequence-spawned camera is taken under the stage and kept, even though an AR camera does
	// not suit VFX mode.
	EXPECT_EQ(Replayed->GetAttachParentActor(), Stage);
	EXPECT_FALSE(Replayed->IsPendingKillPending()) << "not removed, though unsuited to the mode";
	EXPECT_EQ(Live->GetAttachParentActor(), nullptr);
	// Two camera-tagged actors are live: the two spawned here, and none added by the stage.
	EXPECT_EQ(CountTagged(TEXT("NorvoCamera")), 2) << "nothing spawned";
}
