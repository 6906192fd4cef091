/*
 * Tests the game world of a -game engine on the editor test project. GameWorldTest hands each test
 * a fresh engine and reads its game world on every call. The parameterised query test runs one
 * FActorQueryCase per instance and compares names in order, after first spawning and destroying a
 * tagged actor that no query may return. The other tests cover an actor's life from spawn through
 * tick to garbage collection, spawns refused with a logged reason, and console commands run
 * through the engine or a player.
 */
#include "CoreMinimal.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

namespace
{
	// Keeps the actors' order, so comparing the result also checks the order in which a query
	// returned them; every entry is dereferenced, so a query must not return null.
	TArray<FString> Names(const TArray<AActor*>& Actors)
	{
		TArray<FString> Result;
		for (AActor* Actor : Actors)
		{
			Result.Add(Actor->GetName());
		}
		return Result;
	}

	/** The game world of a -game engine on the editor test project: it plays from the start. */
	class GameWorldTest : public FEngineTestFixture
	{
	protected:
		FEngineTestOptions GetEngineOptions() const override { return EditorTestProjectOptions(true); }
		// Read from the engine on each call, not cached; tests that use it as a context assert it
		// is non-null first.
		UWorld* World() { return Engine().GetGameWorld(); }
	};

	// Name serves both for printing and as the gtest instance name, so it must be a valid
	// identifier and unique among the cases.
	struct FActorQueryCase
	{
		const char* Name;
		// Appends its results to the array, which the test passes in empty.
		TFunction<void(UWorld*, TArray<AActor*>&)> Query;
		TArray<FString> Expected;
	};

	// Lets gtest print a failing case by its name instead of its raw bytes.
	void PrintTo(const FActorQueryCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class ActorQueryTest : public GameWorldTest, public ::testing::WithParamInterface<FActorQueryCase>
	{
	};
}

TEST_P(ActorQueryTest, FindsTheWorldsActorsInLevelOrder)
{
	const FActorQueryCase& Case = GetParam();
	ASSERT_NE(World(), nullptr);
	// Any object of the world is a context; a destroyed actor is never found.
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Doomed");
	AEditorTestActor* Doomed = World()->SpawnActor<AEditorTestActor>(Parameters);
	ASSERT_NE(Doomed, nullptr);
	// The Stage tag means the WithTag case would list Doomed if destroyed actors were still found.
	Doomed->Tags.Add(TEXT("Stage"));
	ASSERT_TRUE(Doomed->Destroy());
	TArray<AActor*> Found;
	Case.Query(World(), Found);
	EXPECT_EQ(Names(Found), Case.Expected);
}

// The expected lists follow the level's order: WorldSettings first, then the three markers, then
// the game mode, controller and camera manager that start with play. OfClass passes the world
// settings as its context, and NoContext passes null, which yields nothing.
INSTANTIATE_TEST_SUITE_P(Queries, ActorQueryTest,
	::testing::Values(
		FActorQueryCase {"OfClass", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsOfClass(World->GetWorldSettings(), AEditorTestActor::StaticClass(), Out); }, {TEXT("Marker_A"), TEXT("Marker_C")}},
		FActorQueryCase {"OfBaseClass", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsOfClass(World, AActor::StaticClass(), Out); }, {TEXT("WorldSettings"), TEXT("Marker_A"), TEXT("Marker_B"), TEXT("Marker_C"), TEXT("GameModeBase_0"), TEXT("PlayerController_0"), TEXT("PlayerCameraManager_0")}},
		FActorQueryCase {"WithTag", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsWithTag(World, TEXT("Stage"), Out); }, {TEXT("Marker_A"), TEXT("Marker_B")}},
		FActorQueryCase {"WithUnknownTag", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsWithTag(World, TEXT("Nobody"), Out); }, {}},
		FActorQueryCase {"WithInterface", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsWithInterface(World, UEditorTestMarker::StaticClass(), Out); }, {TEXT("Marker_A"), TEXT("Marker_C")}},
		FActorQueryCase {"OfClassWithTag", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsOfClassWithTag(World, AEditorTestActor::StaticClass(), TEXT("Camera"), Out); }, {TEXT("Marker_A")}},
		FActorQueryCase {"Iterator", [](UWorld* World, TArray<AActor*>& Out) { for (TActorIterator<AEditorTestActor> It(World); It; ++It) { Out.Add(*It); } }, {TEXT("Marker_A"), TEXT("Marker_C")}},
		FActorQueryCase {"NoContext", [](UWorld* World, TArray<AActor*>& Out) { UGameplayStatics::GetAllActorsOfClass(nullptr, AActor::StaticClass(), Out); }, {}}),
	[](const ::testing::TestParamInfo<FActorQueryCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GameWorldTest, SpawnedActorsPlayTickAndLeaveWhenDestroyed)
{
	ASSERT_NE(World(), nullptr);
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Spawned");
	// A yaw of 90 degrees is checked after the round trip through the actor's transform, within
	// 1e-3.
	AEditorTestActor* Actor = World()->SpawnActor<AEditorTestActor>(FVector(10.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f), Parameters);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetName(), TEXT("Spawned"));
	EXPECT_EQ(Actor->GetWorld(), World());
	EXPECT_EQ(Actor->GetLevel(), World()->PersistentLevel);
	EXPECT_TRUE(Actor->HasActorBegunPlay()) << "spawned into a playing world, it plays at once";
	EXPECT_EQ(Actor->BeginPlayCount, 1);
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(10.f, 0.f, 0.f)));
	EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90.f, 1e-3f);
	// A spawned actor's label starts as its name.
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("Spawned"));
	Actor->SetActorLabel(TEXT("Camera One"));
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("Camera One"));

	// Each stepped frame ticks the actor once, so two frames give 2; once ticking is disabled, one
	// more frame leaves the count at 2.
	Engine().StepFrames(2);
	EXPECT_EQ(Actor->TickCount, 2);
	Actor->SetActorTickEnabled(false);
	Engine().StepFrames(1);
	EXPECT_EQ(Actor->TickCount, 2);

	// Watches the actor without keeping it alive, so it shows when garbage collection has taken
	// it.
	const TWeakObjectPtr<AEditorTestActor> Weak(Actor);
	EXPECT_TRUE(Actor->Destroy());
	EXPECT_EQ(Actor->EndPlayCount, 1);
	EXPECT_EQ(Actor->LastEndPlayReason, EEndPlayReason::Destroyed);
	// Destroy takes the actor out of the level at once; the object itself goes only with the
	// collection below.
	EXPECT_FALSE(World()->PersistentLevel->Actors.Contains(Actor));
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(Weak.IsValid());

	// The name is free again once its actor is gone.
	EXPECT_NE(World()->SpawnActor<AEditorTestActor>(Parameters), nullptr);
}

TEST_F(GameWorldTest, SpawnsThatCannotBeAreRefusedWithTheReason)
{
	// Created before the spawns so that their refusal messages are captured.
	FLogCapture Log;
	FActorSpawnParameters Taken;
	Taken.Name = TEXT("Marker_A");
	// The count is compared afterwards to show that no refused spawn left an actor in the level.
	const int32 ActorsBefore = World()->PersistentLevel->Actors.Num();
	EXPECT_EQ(World()->SpawnActor(nullptr), nullptr);
	EXPECT_EQ(World()->SpawnActor(UEditorTestClassFinder::StaticClass()), nullptr);
	EXPECT_EQ(World()->SpawnActor(AInfo::StaticClass()), nullptr);
	EXPECT_EQ(World()->SpawnActor<AEditorTestActor>(Taken), nullptr);
	EXPECT_EQ(World()->SpawnActor<AEditorTestActor>(AWorldSettings::StaticClass()), nullptr);
	EXPECT_EQ(World()->PersistentLevel->Actors.Num(), ActorsBefore);
	// One reason per refused spawn, in the order above: no class, a class that is not an actor,
	// the abstract AInfo, a name Marker_A already holds, and a class that is not derived from the
	// template type.
	for (const TCHAR* Reason : {TEXT("no class was specified"), TEXT("is not an actor class"), TEXT("is abstract"), TEXT("already exists"), TEXT("is not a EditorTestActor")})
	{
		EXPECT_TRUE(Log.Contains(Reason)) << TCHAR_TO_UTF8(Reason) << "\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
	EXPECT_FALSE(World()->GetWorldSettings()->Destroy()) << "the world settings stay while the world exists";
}

TEST_F(GameWorldTest, ConsoleCommandsRunThroughTheEngineOrTheGivenPlayer)
{
	UFunction* Function = UKismetSystemLibrary::StaticClass()->FindFunctionByName(TEXT("ExecuteConsoleCommand"));
	ASSERT_NE(Function, nullptr) << "callable from Blueprints";
	// Clears the engine's record, so that only the two commands below are expected.
	GEngine->ClearExecutedCommands();
	// With a null context the command still runs through the engine and is recorded first.
	UKismetSystemLibrary::ExecuteConsoleCommand(nullptr, TEXT("r.CustomDepth 3"));
	APlayerController* Player = UGameplayStatics::GetPlayerController(World(), 0);
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player, World()->GetFirstPlayerController());
	UKismetSystemLibrary::ExecuteConsoleCommand(World(), TEXT("r.CustomDepth 2"), Player);
	EXPECT_EQ(GEngine->GetExecutedCommands(), TArray<FString>({TEXT("r.CustomDepth 3"), TEXT("r.CustomDepth 2")}));
	// The level name is taken from the player as context; the test map is named TestMap.
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Player), TEXT("TestMap"));
}
