#include "CoreMinimal.h"
#include "Editor.h"
#include "EditorLevelLibrary.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/World.h"
#include "LevelEditorViewport.h"
#include <gtest/gtest.h>

namespace
{
	class ViewportTest : public FEditorTestFixture
	{
	};
}

TEST_F(ViewportTest, TheEditorsViewportsCanBeLockedToActorsAndTellWhereTheirCameraIs)
{
	ASSERT_EQ(GEditor->GetLevelViewportClients().Num(), 1) << "the editor starts with its main viewport";
	FLevelEditorViewportClient* Main = GEditor->GetLevelViewportClients()[0];
	EXPECT_EQ(GCurrentLevelEditingViewportClient, Main);
	EXPECT_TRUE(Main->IsPerspective());

	UEditorLevelLibrary::SetLevelViewportCameraInfo(FVector(100.f, 0.f, 50.f), FRotator(-10.f, 45.f, 0.f));
	FVector Location;
	FRotator Rotation;
	ASSERT_TRUE(UEditorLevelLibrary::GetLevelViewportCameraInfo(Location, Rotation));
	EXPECT_EQ(Location, FVector(100.f, 0.f, 50.f));
	EXPECT_EQ(Rotation, FRotator(-10.f, 45.f, 0.f));

	// A second viewport joins the list while it exists; a locked actor lapses with the actor.
	UWorld* World = UEditorLevelLibrary::GetEditorWorld();
	ASSERT_EQ(World, Engine().GetEditorWorld());
	EXPECT_EQ(UEditorLevelLibrary::GetAllLevelActors().Num(), 4);
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("CameraRig");
	AEditorTestActor* Rig = World->SpawnActor<AEditorTestActor>(Parameters);
	{
		FLevelEditorViewportClient Second(LVT_Perspective);
		ASSERT_EQ(GEditor->GetLevelViewportClients().Num(), 2);
		EXPECT_EQ(GEditor->GetLevelViewportClients()[1], &Second);
		Second.SetActorLock(Rig);
		EXPECT_EQ(Second.GetActiveActorLock().Get(), Rig);
		EXPECT_TRUE(Second.IsActorLocked(Rig));
		EXPECT_FALSE(Main->IsAnyActorLocked());
		Rig->Destroy();
		CollectGarbage(RF_NoFlags);
		EXPECT_FALSE(Second.GetActiveActorLock().IsValid());
	}
	EXPECT_EQ(GEditor->GetLevelViewportClients().Num(), 1);

	EXPECT_EQ(UEditorLevelLibrary::GetGameWorld(), nullptr);
	ASSERT_TRUE(Engine().StartPlayInEditor());
	EXPECT_EQ(UEditorLevelLibrary::GetGameWorld(), GEditor->PlayWorld);
	EXPECT_EQ(Main->GetWorld(), GEditor->PlayWorld) << "a viewport shows the play world during a session";
	ASSERT_TRUE(Engine().StopPlayInEditor());
	EXPECT_EQ(Main->GetWorld(), World);
}
