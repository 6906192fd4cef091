/*
 * Checks the stage manager, which records named poses of the level's single stage actor, moves the
 * stage back to a recorded pose and keeps the poses in a save slot. The fixture runs in VFX mode
 * and spawns a stage at (100, 200, 50) with a yaw of 10, so the stage has a camera under it and a
 * known pose to record. Managers come from NewManager, which keeps each one alive for the whole
 * test. A second manager made later in the same test stands in for a new editor run, which is how
 * saving and loading are checked. Error counts are read from the log capture that the base scene
 * test provides.
 */
#include "CoreMinimal.h"
#include "Cameras/NorvoCameraVFX.h"
#include "EditorLevelLibrary.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoRemoteInput.h"
#include "NorvoSceneTest.h"
#include "NorvoVirtualProductionSettings.h"
#include "Stage/NorvoStage.h"
#include "Stage/NorvoStageManager.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	// The manager logs these three errors under LogNorvoVirtualProduction, one for each way a
	// level can fail to hold exactly one proper stage.
	const TCHAR* const NoStage = TEXT("No Norvo Stage found in scene. Add one from the Place Actors window");
	const TCHAR* const ManyStages = TEXT("More than one Norvo Stage found in scene. Add exactly one from the Place Actors window");
	const TCHAR* const ForeignStage = TEXT("Invalid Norvo Stage found in scene. Remove it and add one from the Place Actors window");

	/** A stage in VFX mode, with its camera, in the editor world; each test has a manager of its own. */
	class StageManagerTest : public FNorvoSceneTest
	{
	protected:
		// Reset by SetUp before every test; each test's first manager.
		UNorvoStageManager* Manager = nullptr;
		// Spawned at a fixed pose, so that a pose added with the viewport flag off can be checked
		// against these numbers.
		ANorvoStage* Stage = nullptr;

		void SetUp() override
		{
			// A fatal failure inside the base SetUp only returns from that call, so wrapping it
			// here stops this SetUp as well.
			ASSERT_NO_FATAL_FAILURE(FNorvoSceneTest::SetUp());
			// The mode is read when the stage is placed, and VFX mode makes it spawn one VFX
			// camera under itself.
			GetMutableDefault<UNorvoVirtualProductionSettings>()->Mode = ENorvoVirtualProductionMode::ZVP_VFX;
			Manager = NewManager();
			Stage = Spawn<ANorvoStage>(FVector(100.f, 200.f, 50.f), FRotator(0.f, 10.f, 0.f));
			// Later steps pilot the stage and read this camera's place, so a stage without one
			// would make them meaningless.
			ASSERT_NE(Stage->FindNorvoCamera(), nullptr);
		}

		/** A manager as a new editor run makes it: it reads the save game when made. */
		UNorvoStageManager* NewManager()
		{
			// Made in the transient package, so the manager is saved with no asset.
			UNorvoStageManager* Made = NewObject<UNorvoStageManager>(GetTransientPackage());
			// Strong pointers stop garbage collection from taking a manager that the test still
			// calls.
			Kept.Emplace(Made);
			return Made;
		}

		// The slot path that the manager writes and reads; tests check whether it exists and write
		// broken contents into it.
		static FString SaveFile() { return FPaths::ProjectSavedDir() + TEXT("SaveGames/NorvoStagesSaveSlot.sav"); }

		// Keeps the list order, so comparing these names checks the order in which the manager
		// lists its poses.
		static TArray<FString> Names(const TArray<FNorvoStageData>& Stages)
		{
			TArray<FString> Result;
			for (const FNorvoStageData& Data : Stages)
			{
				Result.Add(Data.Name);
			}
			return Result;
		}

		// Counts only Error lines in the plugin's log category that match Text, so warnings and
		// other categories never add to the count.
		int32 Errors(const TCHAR* Text) const { return Log.Count(Text, TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error); }

	private:
		// Owner of every manager made by NewManager; released when the fixture is destroyed.
		TArray<TStrongObjectPtr<UNorvoStageManager>> Kept;
	};
}

// Each case empties the list and adds Last as the only pose, so the suggestion can come only from
// that name. The cases pin the rule: the text after the last '-' is read like a leading integer
// (spaces and a sign skipped, stopped at the first non-digit, 0 if none), then 1 is added. For
// example, "Set- 007" is read as 7 and gives "Set-8", and "Set--5" splits at the second dash to
// give "Set--6". A name without a dash gets "-1", no pose at all gives "Stage", and "Zero" in any
// case also gives "Stage".
TEST_F(StageManagerTest, TheNextDefaultNameCountsOnFromTheLastPoseAdded)
{
	const struct
	{
		const TCHAR* Last;
		const TCHAR* Next;
	} Cases[] = {
		{nullptr, TEXT("Stage")},
		{TEXT("Stage"), TEXT("Stage-1")},
		{TEXT("Stage-1"), TEXT("Stage-2")},
		{TEXT("My-Set-9"), TEXT("My-Set-10")},
		{TEXT("Set-x"), TEXT("Set-1")},
		{TEXT("Set-"), TEXT("Set-1")},
		{TEXT("Zero"), TEXT("Stage")},
		{TEXT("zERO"), TEXT("Stage")},
		{TEXT("Set-7b"), TEXT("Set-8")},
		{TEXT("Set- 007"), TEXT("Set-8")},
		{TEXT("Set-+3"), TEXT("Set-4")},
		{TEXT("Set--5"), TEXT("Set--6")},
		{TEXT("Set-0"), TEXT("Set-1")},
		{TEXT("Set-0099"), TEXT("Set-100")},
		// Counted on the digits: never wrapped round, however long the run.
		{TEXT("Set-2147483647"), TEXT("Set-2147483648")},
		{TEXT("Set-4294967295"), TEXT("Set-4294967296")},
		{TEXT("Set-99999999999999999999999999"), TEXT("Set-100000000000000000000000000")},
	};
	// Removing every pose first means that the only pose left is the one this case adds.
	for (const auto& Case : Cases)
	{
		for (const FNorvoStageData& Pose : Manager->GetStages())
		{
			Manager->RemoveStage(Pose.Name);
		}
		if (Case.Last)
		{
			// With the viewport flag false, the pose recorded is the stage actor's current
			// transform.
			ASSERT_TRUE(Manager->AddStage(Case.Last, false)) << TCHAR_TO_UTF8(Case.Last);
		}
		// Shows the case's name, or "none", when the expectation fails.
		EXPECT_EQ(Manager->GetNextDefaultName(), Case.Next) << (Case.Last ? TCHAR_TO_UTF8(Case.Last) : "none");
	}
}

TEST_F(StageManagerTest, PosesAreNamedUniquelyAndListedNewestFirst)
{
	EXPECT_EQ(Manager->GetNextDefaultName(), TEXT("Stage"));
	// An empty name is refused.
	EXPECT_FALSE(Manager->AddStage(TEXT(""), false));
	ASSERT_TRUE(Manager->AddStage(TEXT("Stage"), false));
	EXPECT_FALSE(Manager->AddStage(TEXT("stage"), false)) << "names are unique ignoring case";
	ASSERT_TRUE(Manager->AddStage(TEXT("Set-9"), false));
	ASSERT_TRUE(Manager->AddStage(TEXT("Alpha"), false));
	// The suggestion follows the most recently added pose, not the highest number ("Set-9") or the
	// first pose in sorted order.
	EXPECT_EQ(Manager->GetNextDefaultName(), TEXT("Alpha-1")) << "from the last pose added";

	// GetStages lists the poses in the order they were added; GetStagesSorted lists them by name,
	// ascending.
	EXPECT_EQ(Names(Manager->GetStages()), (TArray<FString>{TEXT("Stage"), TEXT("Set-9"), TEXT("Alpha")}));
	EXPECT_EQ(Names(Manager->GetStagesSorted()), (TArray<FString>{TEXT("Alpha"), TEXT("Set-9"), TEXT("Stage")}));
	FNorvoStageData Pose;
	// Lookup ignores case: "SET-9" finds "Set-9".
	ASSERT_TRUE(Manager->GetStage(TEXT("SET-9"), Pose));
	EXPECT_TRUE(Pose.Location.Equals(FVector(100.f, 200.f, 50.f), 1e-3f)) << "the stage's own pose";
	EXPECT_TRUE(Pose.Rotation.Equals(FRotator(0.f, 10.f, 0.f), 1e-3f));
	// The pose is stamped with the time it was added; only a lower bound is checked.
	EXPECT_GT(Pose.DateTime, FDateTime(2020, 1, 1));

	// Removal ignores case, and removing a name that is already gone returns false.
	EXPECT_TRUE(Manager->RemoveStage(TEXT("alpha")));
	EXPECT_FALSE(Manager->RemoveStage(TEXT("alpha")));
	// With "Alpha" gone, "Set-9" is the last pose added, so the count goes on to 10.
	EXPECT_EQ(Manager->GetNextDefaultName(), TEXT("Set-10"));

	// Remote callers reach this: names and the list are bounded.
	EXPECT_FALSE(Manager->AddStage(FString::ChrN(NorvoRemoteInput::MaxNameLength + 1, TEXT('n')), false));
	// Fills from the current count up to the limit, so that exactly one more add would go past it.
	for (int32 Index = Manager->GetStages().Num(); Index < NorvoRemoteInput::MaxListEntries; ++Index)
	{
		ASSERT_TRUE(Manager->AddStage(FString::Printf(TEXT("Pose%d"), Index), false));
	}
	// The add past the limit is refused and the list stays at the limit.
	EXPECT_FALSE(Manager->AddStage(TEXT("OneMore"), false));
	EXPECT_EQ(Manager->GetStages().Num(), NorvoRemoteInput::MaxListEntries);
	EXPECT_EQ(Log.Count(TEXT("is not added: there are at most 1000 stages"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 2);
}

// Records "Home" at the spawn pose and then "Away" at a moved pose, so piloting to "Home" has to
// move the stage.
TEST_F(StageManagerTest, PilotingMovesTheStageAndItsCameraToAPose)
{
	AActor* Camera = Stage->FindNorvoCamera();
	ASSERT_TRUE(Manager->AddStage(TEXT("Home"), false));
	Stage->SetActorLocationAndRotation(FVector(-40.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
	ASSERT_TRUE(Manager->AddStage(TEXT("Away"), false));

	// Piloting to an unknown name returns false and leaves the stage where it is.
	EXPECT_FALSE(Manager->PilotStage(TEXT("Nowhere")));
	EXPECT_TRUE(Stage->GetActorLocation().Equals(FVector(-40.f, 0.f, 0.f), 1e-3f)) << "an unknown pose moves nothing";
	// Piloting looks up the name ignoring case, like GetStage.
	ASSERT_TRUE(Manager->PilotStage(TEXT("home")));
	EXPECT_TRUE(Stage->GetActorLocation().Equals(FVector(100.f, 200.f, 50.f), 1e-3f));
	EXPECT_TRUE(Stage->GetActorRotation().Equals(FRotator(0.f, 10.f, 0.f), 1e-3f));
	// The camera sits at zero offset under the stage, so its world location equals the stage's.
	EXPECT_TRUE(Camera->GetActorLocation().Equals(FVector(100.f, 200.f, 50.f), 1e-3f)) << "the camera follows as the stage's child";
}

// With the viewport flag on, the stage pose is worked out so that the child camera lands on the
// viewport camera's transform. The pose is the viewport transform with the camera's relative
// transform taken back out of it.
TEST_F(StageManagerTest, AViewportPoseIsTheStageUnderWhichTheCameraSeesWhatTheViewportShows)
{
	AActor* Camera = Stage->FindNorvoCamera();
	const FVector ViewLocation(500.f, -300.f, 170.f);
	const FRotator ViewRotation(-20.f, 45.f, 3.f);
	// Every add in this test takes its pose from this editor viewport camera.
	UEditorLevelLibrary::SetLevelViewportCameraInfo(ViewLocation, ViewRotation);

	// At rest under the stage, without the lock: the pose is the viewport's.
	Manager->bDropStagesLockZ = false;
	// The camera's relative transform is still zero here, so the stage pose is the viewport pose
	// itself.
	ASSERT_TRUE(Manager->AddStage(TEXT("Rest"), true));
	FNorvoStageData Rest;
	ASSERT_TRUE(Manager->GetStage(TEXT("Rest"), Rest));
	EXPECT_TRUE(Rest.Location.Equals(ViewLocation, 1e-2f)) << TCHAR_TO_UTF8(*Rest.Location.ToString());
	EXPECT_TRUE(Rest.Rotation.Equals(ViewRotation, 1e-2f)) << TCHAR_TO_UTF8(*Rest.Rotation.ToString());

	// Offset and tilted under the stage: piloted there, the camera stands exactly at the viewport.
	Camera->GetRootComponent()->SetRelativeLocation(FVector(30.f, -10.f, 140.f));
	// From now on the stage pose has to make up for this offset and tilt, so that piloting puts
	// the camera exactly on the viewport.
	Camera->GetRootComponent()->SetRelativeRotation(FRotator(-5.f, 20.f, 2.f));
	ASSERT_TRUE(Manager->AddStage(TEXT("Offset"), true));
	ASSERT_TRUE(Manager->PilotStage(TEXT("Offset")));
	EXPECT_TRUE(Camera->GetActorLocation().Equals(ViewLocation, 1e-2f)) << TCHAR_TO_UTF8(*Camera->GetActorLocation().ToString());
	EXPECT_TRUE(Camera->GetActorRotation().Equals(ViewRotation, 1e-2f)) << TCHAR_TO_UTF8(*Camera->GetActorRotation().ToString());

	// With the lock the stage stays level and at its height; the camera still stands above the viewport's spot.
	Stage->SetActorLocationAndRotation(FVector(0.f, 0.f, -25.f), FRotator(0.f, 0.f, 0.f));
	Manager->bDropStagesLockZ = true;
	ASSERT_TRUE(Manager->AddStage(TEXT("Locked"), true));
	FNorvoStageData Locked;
	ASSERT_TRUE(Manager->GetStage(TEXT("Locked"), Locked));
	EXPECT_FLOAT_EQ(Locked.Rotation.Pitch, 0.f);
	EXPECT_FLOAT_EQ(Locked.Rotation.Roll, 0.f);
	// The height comes from the stage, not from the viewport's 170.
	EXPECT_FLOAT_EQ(Locked.Location.Z, -25.f);
	ASSERT_TRUE(Manager->PilotStage(TEXT("Locked")));
	// Only X and Y are checked: with pitch and roll zeroed and Z held, the camera cannot also
	// match the viewport's height.
	EXPECT_NEAR(Camera->GetActorLocation().X, ViewLocation.X, 1e-2f);
	EXPECT_NEAR(Camera->GetActorLocation().Y, ViewLocation.Y, 1e-2f);

	// No camera under the stage: no pose, and nothing said.
	Camera->Destroy();
	// Clears the log, so the count below covers only the add without a camera.
	Log.Clear();
	// With no camera under the stage there is nothing to work out the pose from, so the add fails
	// without logging an error.
	EXPECT_FALSE(Manager->AddStage(TEXT("NoCamera"), true));
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 0);
}

// The manager finds its stage by the NorvoStage tag and logs a different error for no stage, a
// tagged actor that is not a stage, and more than one tagged actor.
TEST_F(StageManagerTest, TheStageIsFoundOnlyWhenTheLevelHoldsExactlyOne)
{
	EXPECT_TRUE(Manager->HasValidStage());
	Stage->Destroy();
	// With the stage gone, the check fails and logs the "no stage" error once.
	EXPECT_FALSE(Manager->HasValidStage());
	EXPECT_EQ(Errors(NoStage), 1);
	// Adding and piloting both fail while no valid stage is found.
	EXPECT_FALSE(Manager->AddStage(TEXT("Any"), false));
	EXPECT_FALSE(Manager->PilotStage(TEXT("Any")));

	// A plain actor with the tag is found, but it is not a stage, so it counts as a foreign one.
	AActor* Impostor = Spawn<AActor>();
	Impostor->Tags.Add(TEXT("NorvoStage"));
	EXPECT_FALSE(Manager->HasValidStage());
	EXPECT_EQ(Errors(ForeignStage), 1);
	AActor* Another = Spawn<AActor>();
	Another->Tags.Add(TEXT("NorvoStage"));
	// Two tagged actors give the "many stages" error, even though neither is a real stage.
	EXPECT_FALSE(Manager->AddStage(TEXT("Any"), false));
	EXPECT_EQ(Errors(ManyStages), 1);
	// None of the failed adds left a pose behind.
	EXPECT_TRUE(Manager->GetStages().IsEmpty());
}

TEST_F(StageManagerTest, PosesAreKeptInTheSaveSlotOnlyWhenSaved)
{
	ASSERT_TRUE(Manager->AddStage(TEXT("Home"), false));
	Stage->SetActorLocationAndRotation(FVector(1.5f, -2.25f, 3.f), FRotator(4.f, -170.f, 6.f));
	ASSERT_TRUE(Manager->AddStage(TEXT("Away"), false));
	// The slot file exists only after an explicit SaveStages call.
	EXPECT_FALSE(IFileManager::Get().FileExists(*SaveFile())) << "adding does not save";
	Manager->SaveStages();
	ASSERT_TRUE(IFileManager::Get().FileExists(*SaveFile()));

	ASSERT_TRUE(Manager->RemoveStage(TEXT("Home")));
	// The new manager loads the slot as it was last saved, so "Home", removed after the save, is
	// still there.
	UNorvoStageManager* NextRun = NewManager();
	const TArray<FNorvoStageData> Saved = NextRun->GetStages();
	ASSERT_EQ(Names(Saved), (TArray<FString>{TEXT("Home"), TEXT("Away")})) << "removing does not save either";
	// The second saved pose is "Away", which was taken after the stage moved; its values come back
	// within 1e-4.
	EXPECT_TRUE(Saved[1].Location.Equals(FVector(1.5f, -2.25f, 3.f), 1e-4f));
	EXPECT_TRUE(Saved[1].Rotation.Equals(FRotator(4.f, -170.f, 6.f), 1e-4f));
	FNorvoStageData Original;
	ASSERT_TRUE(Manager->GetStage(TEXT("Away"), Original));
	// The loaded time stamp is within a second of the one held in memory.
	EXPECT_LT(FMath::Abs((Saved[1].DateTime - Original.DateTime).GetTotalSeconds()), 1.0);

	// Saving again writes the removal, so the next load holds only "Away".
	Manager->SaveStages();
	EXPECT_EQ(Names(NewManager()->GetStages()), TArray<FString>{TEXT("Away")});
}

TEST_F(StageManagerTest, AnUnreadableSaveSlotLeavesTheListEmpty)
{
	// The slot holds text that the manager cannot load as its save game.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/NorvoVirtualProduction.NorvoStageManager Name=SaveGame\n\tEnd Object\nEnd Package\n"), *SaveFile()));
	EXPECT_TRUE(NewManager()->GetStages().IsEmpty()) << "another class in the slot";
	// A slot file cut off partway through.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Stages=((Name=\"Half"), *SaveFile()));
	EXPECT_TRUE(NewManager()->GetStages().IsEmpty()) << "a cut-off file";
	// At least one such log line for each failed load; more lines may also match.
	EXPECT_GE(Log.Count(TEXT("does not hold a save game")), 2);
}
