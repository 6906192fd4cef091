/*
 * Checks the level editor's viewports in an editor engine. It covers the main viewport client and
 * its camera, and a second client that is in the editor's list only while it exists. It checks
 * actor locks that lapse through garbage collection and the world shown during play-in-editor. It
 * also checks the level editor's viewport widget with its overlays, which is removed when its tab
 * closes and rebuilt on summon.
 */
#include "CoreMinimal.h"
#include "Editor.h"
#include "EditorLevelLibrary.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/World.h"
#include "IAssetViewport.h"
#include "LevelEditor.h"
#include "LevelEditorViewport.h"
#include "Modules/ModuleManager.h"
#include "SLevelViewport.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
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
	// At start-up the main client is also the current editing viewport client.
	EXPECT_EQ(GCurrentLevelEditingViewportClient, Main);
	EXPECT_TRUE(Main->IsPerspective());

	// The camera set through the library is read back exactly as given.
	UEditorLevelLibrary::SetLevelViewportCameraInfo(FVector(100.f, 0.f, 50.f), FRotator(-10.f, 45.f, 0.f));
	FVector Location;
	FRotator Rotation;
	ASSERT_TRUE(UEditorLevelLibrary::GetLevelViewportCameraInfo(Location, Rotation));
	EXPECT_EQ(Location, FVector(100.f, 0.f, 50.f));
	EXPECT_EQ(Rotation, FRotator(-10.f, 45.f, 0.f));

	// A second viewport joins the list while it exists; a locked actor lapses with the actor.
	UWorld* World = UEditorLevelLibrary::GetEditorWorld();
	ASSERT_EQ(World, Engine().GetEditorWorld());
	// The test project's level starts with four actors, before Rig is spawned.
	EXPECT_EQ(UEditorLevelLibrary::GetAllLevelActors().Num(), 4);
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("CameraRig");
	AEditorTestActor* Rig = World->SpawnActor<AEditorTestActor>(Parameters);
	{
		// A client built on the stack joins the editor's list; leaving this block destroys it, so
		// the count is back to 1 after the block.
		FLevelEditorViewportClient Second(LVT_Perspective);
		ASSERT_EQ(GEditor->GetLevelViewportClients().Num(), 2);
		EXPECT_EQ(GEditor->GetLevelViewportClients()[1], &Second);
		Second.SetActorLock(Rig);
		EXPECT_EQ(Second.GetActiveActorLock().Get(), Rig);
		EXPECT_TRUE(Second.IsActorLocked(Rig));
		EXPECT_FALSE(Main->IsAnyActorLocked());
		// Destroy is followed by an explicit garbage collection, and the test expects the weak
		// lock to be invalid after it.
		Rig->Destroy();
		CollectGarbage(RF_NoFlags);
		EXPECT_FALSE(Second.GetActiveActorLock().IsValid());
	}
	EXPECT_EQ(GEditor->GetLevelViewportClients().Num(), 1);

	EXPECT_EQ(UEditorLevelLibrary::GetGameWorld(), nullptr);
	// During the play session Main shows the play world; after the session stops it shows the
	// editor world again.
	ASSERT_TRUE(Engine().StartPlayInEditor());
	EXPECT_EQ(UEditorLevelLibrary::GetGameWorld(), GEditor->PlayWorld);
	EXPECT_EQ(Main->GetWorld(), GEditor->PlayWorld) << "a viewport shows the play world during a session";
	ASSERT_TRUE(Engine().StopPlayInEditor());
	EXPECT_EQ(Main->GetWorld(), World);
}

TEST_F(ViewportTest, TheLevelEditorsViewportShowsTheMainViewportAndCarriesOverlaysUntilItsWindowCloses)
{
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	TSharedPtr<IAssetViewport> Viewport = LevelEditor.GetFirstActiveViewport();
	ASSERT_TRUE(Viewport.IsValid()) << "the editor's start-up opens the level editor's window with its viewport";
	EXPECT_EQ(Viewport.Get(), static_cast<IAssetViewport*>(LevelEditor.GetFirstActiveLevelViewport().Get()));
	ASSERT_EQ(GEditor->GetLevelViewportClients().Num(), 1) << "no second client: the widget shows the editor's own";
	EXPECT_EQ(&Viewport->GetAssetViewportClient(), static_cast<FEditorViewportClient*>(GEditor->GetLevelViewportClients()[0]));
	EXPECT_NE(Viewport->GetActiveViewport(), nullptr);

	// Overlays are laid over the picture after the toolbar, and come off by widget.
	TSharedRef<SWidget> Content = Viewport->AsWidget()->GetChildren()->GetChildAt(0);
	ASSERT_EQ(Content->GetType(), FName(TEXT("SOverlay")));
	const int32 Before = Content->GetChildren()->Num();
	TSharedRef<STextBlock> Label = SNew(STextBlock).Text(FText::FromString(TEXT("Overlay")));
	Viewport->AddOverlayWidget(Label);
	ASSERT_EQ(Content->GetChildren()->Num(), Before + 1);
	// The new overlay is appended, so it lands at index Before.
	EXPECT_EQ(Content->GetChildren()->GetChildAt(Before), StaticCastSharedRef<SWidget>(Label));
	Viewport->RemoveOverlayWidget(Label);
	EXPECT_EQ(Content->GetChildren()->Num(), Before);

	// Closing the window takes the viewport with it; the editor's viewport client stays.
	Viewport->AddOverlayWidget(Label);
	// The test drops its own strong references to the viewport and its content before closing, so
	// the weak pointer and Label's uniqueness reflect only what the closed window released.
	TWeakPtr<IAssetViewport> Weak = Viewport;
	Viewport.Reset();
	Content = SNullWidget::NullWidget;
	ASSERT_TRUE(LevelEditor.GetLevelEditorTab().IsValid());
	EXPECT_TRUE(LevelEditor.GetLevelEditorTab()->RequestCloseTab());
	EXPECT_FALSE(LevelEditor.GetFirstActiveViewport().IsValid());
	EXPECT_FALSE(LevelEditor.GetFirstActiveLevelViewport().IsValid());
	EXPECT_FALSE(Weak.IsValid()) << "nothing else keeps the closed window's viewport";
	EXPECT_TRUE(Label.IsUnique()) << "the overlays went with it";
	EXPECT_EQ(GEditor->GetLevelViewportClients().Num(), 1);
	// The client outlives the close but no longer has a viewport to draw into.
	EXPECT_EQ(GEditor->GetLevelViewportClients()[0]->Viewport, nullptr);

	// Summoning rebuilds the window, and its new viewport widget uses the same editor client at
	// index 0.
	LevelEditor.SummonLevelEditorUI();
	ASSERT_TRUE(LevelEditor.GetFirstActiveViewport().IsValid()) << "the window opens again with a viewport";
	EXPECT_EQ(&LevelEditor.GetFirstActiveViewport()->GetAssetViewportClient(), static_cast<FEditorViewportClient*>(GEditor->GetLevelViewportClients()[0]));
}
