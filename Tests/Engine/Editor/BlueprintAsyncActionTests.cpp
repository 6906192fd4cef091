#include "CoreMinimal.h"
#include "Editor.h"
#include "EditorTestProject.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	class BlueprintAsyncActionTest : public FEditorTestFixture
	{
	};
}

TEST_F(BlueprintAsyncActionTest, AnActionRegisteredWithAPlaySessionLivesUntilItIsDoneOrTheSessionEnds)
{
	// The editor's world has no game instance: registering there keeps nothing alive.
	UWorld* EditorWorld = Engine().GetEditorWorld();
	ASSERT_NE(EditorWorld, nullptr);
	EXPECT_EQ(EditorWorld->GetGameInstance(), nullptr);
	UBlueprintAsyncActionBase* EditorAction = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	EditorAction->RegisterWithGameInstance(EditorWorld);
	const TWeakObjectPtr<UBlueprintAsyncActionBase> WeakEditorAction(EditorAction);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakEditorAction.IsValid());

	ASSERT_TRUE(Engine().StartPlayInEditor());
	UWorld* PlayWorld = GEditor->PlayWorld;
	UGameInstance* GameInstance = PlayWorld->GetGameInstance();
	ASSERT_NE(GameInstance, nullptr);
	EXPECT_EQ(GameInstance->GetWorld(), PlayWorld);
	EXPECT_EQ(GEditor->GetPIEWorldContext(0)->OwningGameInstance, GameInstance);

	UBlueprintAsyncActionBase* Waiting = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	UBlueprintAsyncActionBase* Done = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	EXPECT_TRUE(Waiting->HasAnyFlags(RF_StrongRefOnFrame));
	Waiting->RegisterWithGameInstance(PlayWorld);
	Done->RegisterWithGameInstance(GameInstance);
	Done->SetReadyToDestroy();
	EXPECT_FALSE(Done->HasAnyFlags(RF_StrongRefOnFrame));
	const TWeakObjectPtr<UBlueprintAsyncActionBase> WeakWaiting(Waiting);
	const TWeakObjectPtr<UBlueprintAsyncActionBase> WeakDone(Done);
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakWaiting.IsValid()) << "held by the game instance";
	EXPECT_FALSE(WeakDone.IsValid());

	const TWeakObjectPtr<UGameInstance> WeakGameInstance(GameInstance);
	ASSERT_TRUE(Engine().StopPlayInEditor());
	EXPECT_FALSE(WeakGameInstance.IsValid()) << "the game instance goes with its session";
	EXPECT_FALSE(WeakWaiting.IsValid());
}

TEST(BlueprintAsyncActionGameTest, AGameKeepsARegisteredActionThroughItsGameInstance)
{
	FScopedTestEngine Engine(EditorTestProjectOptions(true));
	ASSERT_TRUE(Engine.IsRunning());
	UWorld* GameWorld = Engine.GetGameWorld();
	ASSERT_NE(GameWorld, nullptr);
	UGameInstance* GameInstance = GameWorld->GetGameInstance();
	ASSERT_NE(GameInstance, nullptr);
	EXPECT_EQ(GameInstance->GetWorld(), GameWorld);

	UBlueprintAsyncActionBase* Action = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	Action->RegisterWithGameInstance(GameWorld);
	const TWeakObjectPtr<UBlueprintAsyncActionBase> WeakAction(Action);
	CollectGarbage(RF_NoFlags);
	ASSERT_TRUE(WeakAction.IsValid());
	Action->SetReadyToDestroy();
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakAction.IsValid());
}
