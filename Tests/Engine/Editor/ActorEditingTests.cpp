#include "CoreMinimal.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	class ActorEditingTest : public FEditorTestFixture
	{
	protected:
		UWorld* World() { return Engine().GetEditorWorld(); }
	};
}

TEST_F(ActorEditingTest, OutsidePlayOnlyActorsThatAskForItTickInTheEditorsViewports)
{
	AEditorTestViewportActor* Asking = World()->SpawnActor<AEditorTestViewportActor>();
	AEditorTestViewportActor* NotAsking = World()->SpawnActor<AEditorTestViewportActor>();
	NotAsking->bTickInViewports = false;
	AEditorTestActor* Plain = World()->SpawnActor<AEditorTestActor>();
	Engine().StepFrames(3);
	EXPECT_EQ(Asking->TickCount, 3);
	EXPECT_EQ(NotAsking->TickCount, 0);
	EXPECT_EQ(Plain->TickCount, 0);
	EXPECT_EQ(Asking->BeginPlayCount, 0) << "ticking in a viewport is not playing";
}

TEST_F(ActorEditingTest, TheEditorAnnouncesActorsAddedToAndDeletedFromLevels)
{
	TArray<FString> Events;
	const FDelegateHandle Added = GEngine->OnLevelActorAdded().AddLambda([&Events](AActor* Actor) { Events.Add(TEXT("added ") + Actor->GetName()); });
	const FDelegateHandle Deleted = GEngine->OnLevelActorDeleted().AddLambda([&Events](AActor* Actor)
	{
		// Announced while the actor is still in its level, on its way out.
		Events.Add(FString::Printf(TEXT("deleted %s %s"), *Actor->GetName(), Actor->IsActorBeingDestroyed() && Actor->GetLevel() ? TEXT("leaving") : TEXT("?")));
	});
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Placed");
	AEditorTestActor* Placed = World()->SpawnActor<AEditorTestActor>(Parameters);
	ASSERT_NE(Placed, nullptr);
	EXPECT_EQ(Placed->ConstructionCount, 1) << "announced once constructed";
	ASSERT_TRUE(Placed->Destroy());
	EXPECT_EQ(Events, (TArray<FString>{TEXT("added Placed"), TEXT("deleted Placed leaving")}));
	GEngine->OnLevelActorAdded().Remove(Added);
	GEngine->OnLevelActorDeleted().Remove(Deleted);
}

TEST_F(ActorEditingTest, ConstructionRunsOnMapLoadAndOnFinishedEditsOnly)
{
	TActorIterator<AEditorTestActor> Loaded(World());
	ASSERT_TRUE((bool)Loaded);
	EXPECT_EQ(Loaded->ConstructionCount, 1) << "the editor constructs the actors of the map it opens";

	AEditorTestActor* Actor = World()->SpawnActor<AEditorTestActor>();
	ASSERT_EQ(Actor->ConstructionCount, 1);
	Actor->PostEditMove(false);
	EXPECT_EQ(Actor->ConstructionCount, 1) << "a drag in progress";
	Actor->PostEditMove(true);
	EXPECT_EQ(Actor->ConstructionCount, 2);
	FProperty* Score = AEditorTestActor::StaticClass()->FindPropertyByName(TEXT("Score"));
	FPropertyChangedEvent Dragging(Score, EPropertyChangeType::Interactive);
	Actor->PostEditChangeProperty(Dragging);
	EXPECT_EQ(Actor->ConstructionCount, 2);
	FPropertyChangedEvent Set(Score, EPropertyChangeType::ValueSet);
	Actor->PostEditChangeProperty(Set);
	EXPECT_EQ(Actor->ConstructionCount, 3);

	ASSERT_TRUE(Engine().StartPlayInEditor());
	for (TActorIterator<AEditorTestActor> It(Engine().GetPlayWorld()); It; ++It)
	{
		It->PostEditMove(true);
		EXPECT_EQ(It->ConstructionCount, 0) << "actors of a playing world are not constructed again";
	}
}

TEST_F(ActorEditingTest, ASpawnedRootKeepsItsClassTransformWithinTheSpawnTransform)
{
	AEditorTestViewportActor* Actor = World()->SpawnActor<AEditorTestViewportActor>(FVector(100.f, 0.f, 0.f), FRotator(0.f, 10.f, 0.f));
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(100.f, 0.f, 0.f), 1e-3f));
	EXPECT_TRUE(Actor->GetActorScale3D().Equals(FVector(2.f, 2.f, 2.f), 1e-4f));
	EXPECT_NEAR(Actor->GetActorRotation().Yaw, 100.f, 1e-3f);

	// A deferred spawn finished elsewhere keeps the class's own transform too.
	const FTransform Spawned(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f));
	AEditorTestViewportActor* Deferred = World()->SpawnActorDeferred<AEditorTestViewportActor>(AEditorTestViewportActor::StaticClass(), Spawned);
	Deferred->FinishSpawning(FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 50.f, 0.f), FVector(3.f, 3.f, 3.f)));
	EXPECT_TRUE(Deferred->GetActorLocation().Equals(FVector(0.f, 50.f, 0.f), 1e-3f));
	EXPECT_TRUE(Deferred->GetActorScale3D().Equals(FVector(6.f, 6.f, 6.f), 1e-4f));
}
