#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Editor.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "LevelEditor.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	/** Records the level editor's map changes as "<Type> <Map>" (the world's map name when the event fired). */
	class FMapChangeRecorder
	{
	public:
		FMapChangeRecorder()
			: LevelEditor(FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")))
		{
			Handle = LevelEditor.OnMapChanged().AddLambda([this](UWorld* World, EMapChangeType Type)
			{
				Events.Add(FString::Printf(TEXT("%s %s"), LexToString(Type), World ? *World->GetMapName() : TEXT("none")));
				Worlds.Add(World);
			});
		}
		~FMapChangeRecorder() { LevelEditor.OnMapChanged().Remove(Handle); }

		TArray<FString> Events;
		TArray<UWorld*> Worlds;

	private:
		FLevelEditorModule& LevelEditor;
		FDelegateHandle Handle;
	};

	class MapChangeTest : public FEditorTestFixture
	{
	};
}

TEST_F(MapChangeTest, OpeningAMapTearsTheOpenOneDownThenAnnouncesTheLoad)
{
	FMapChangeRecorder Recorder;
	TArray<FString> Opened;
	const FDelegateHandle OpenedHandle = FEditorDelegates::OnMapOpened.AddLambda([&Opened](const FString& Filename, bool) { Opened.Add(Filename); });
	UWorld* TestMap = Engine().GetEditorWorld();
	const TWeakObjectPtr<UWorld> WeakTestMap(TestMap);

	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Other")));
	UWorld* Other = Engine().GetEditorWorld();
	ASSERT_NE(Other, nullptr);
	EXPECT_EQ(Recorder.Events, TArray<FString>({TEXT("TearDownWorld TestMap"), TEXT("LoadMap Other")}));
	EXPECT_EQ(Recorder.Worlds[0], TestMap);
	EXPECT_EQ(Recorder.Worlds[1], Other);
	EXPECT_EQ(Opened, TArray<FString>({TEXT("/Game/Maps/Other")}));
	EXPECT_EQ(Other->WorldType, EWorldType::Editor);
	EXPECT_NE(Other->GetWorldSettings(), nullptr) << "a map saved without world settings gets them";
	EXPECT_FALSE(WeakTestMap.IsValid()) << "the torn-down map is collected";
	EXPECT_EQ(GEngine->GetWorldContexts().Num(), 1);

	// A new map, then the first map again (by its file this time): the package of its earlier load is gone.
	Recorder.Events.Reset();
	UWorld* Blank = GEditor->NewMap();
	ASSERT_NE(Blank, nullptr);
	EXPECT_EQ(Engine().GetEditorWorld(), Blank);
	const FString BlankName = Blank->GetMapName();
	const FString TestMapFile = FPaths::Combine(Engine().GetProjectDir(), TEXT("Content/Maps/TestMap.umap"));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TestMapFile));
	EXPECT_EQ(Recorder.Events, TArray<FString>({TEXT("TearDownWorld Other"), TEXT("NewMap ") + BlankName, TEXT("TearDownWorld ") + BlankName, TEXT("LoadMap TestMap")}));
	UWorld* Reloaded = Engine().GetEditorWorld();
	ASSERT_NE(Reloaded, nullptr);
	EXPECT_EQ(Reloaded->GetOutermost()->GetName(), TEXT("/Game/Maps/TestMap"));
	EXPECT_NE(StaticFindObjectFast(nullptr, Reloaded->PersistentLevel, TEXT("Marker_A")), nullptr);
	FEditorDelegates::OnMapOpened.Remove(OpenedHandle);
}

namespace
{
	struct FBadMapCase
	{
		const char* Name;
		const TCHAR* Map;
		const TCHAR* Reason;
	};

	void PrintTo(const FBadMapCase& Case, std::ostream* Stream)
	{
		*Stream << Case.Name;
	}

	class BadMapTest : public FEditorTestFixture, public ::testing::WithParamInterface<FBadMapCase>
	{
	};
}

TEST_P(BadMapTest, IsRefusedAndTheOpenMapStays)
{
	const FBadMapCase& Case = GetParam();
	FLogCapture Log;
	FMapChangeRecorder Recorder;
	UWorld* Before = Engine().GetEditorWorld();
	EXPECT_FALSE(FEditorFileUtils::LoadMap(Case.Map));
	EXPECT_TRUE(Recorder.Events.IsEmpty());
	EXPECT_EQ(Engine().GetEditorWorld(), Before);
	EXPECT_TRUE(Log.Contains(Case.Reason, NAME_None, ELogVerbosity::Error)) << TCHAR_TO_UTF8(*Log.Dump());
}

INSTANTIATE_TEST_SUITE_P(Maps, BadMapTest,
	::testing::Values(
		FBadMapCase {"Missing", TEXT("/Game/Maps/Nowhere"), TEXT("has no file")},
		FBadMapCase {"Unclosed", TEXT("/Game/Maps/Broken"), TEXT("is not closed")},
		FBadMapCase {"NotAMap", TEXT("/Game/Blueprints/BP_TestMode"), TEXT("holds no world")},
		FBadMapCase {"OutsideContent", TEXT("/tmp/Elsewhere.umap"), TEXT("not a map package")}),
	[](const ::testing::TestParamInfo<FBadMapCase>& Info) { return std::string(Info.param.Name); });

TEST_F(MapChangeTest, ASavedMapIsAnnouncedWrittenAndOpensWithItsActors)
{
	FMapChangeRecorder Recorder;
	UWorld* World = Engine().GetEditorWorld();
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Spawned_Marker");
	AEditorTestActor* Spawned = World->SpawnActor<AEditorTestActor>(Parameters);
	ASSERT_NE(Spawned, nullptr);
	Spawned->Tags.Add(TEXT("Saved"));
	Spawned->Score = 42;
	Spawned->SetActorLocation(FVector(1.f, 2.f, 3.f));

	const FString File = FPaths::Combine(Engine().GetProjectDir(), TEXT("Content/Maps/Saved.umap"));
	FString SavedFile;
	ASSERT_TRUE(FEditorFileUtils::SaveLevel(World->PersistentLevel, File, &SavedFile));
	EXPECT_EQ(SavedFile, File);
	EXPECT_TRUE(FPaths::FileExists(File));
	EXPECT_EQ(Recorder.Events, TArray<FString>({TEXT("SaveMap Saved")})) << "saved under another name, the map takes that name";
	EXPECT_EQ(World->GetOutermost()->GetName(), TEXT("/Game/Maps/Saved"));
	TArray<FAssetData> Assets;
	IAssetRegistry::GetChecked().GetAssetsByPackageName(TEXT("/Game/Maps/Saved"), Assets);
	ASSERT_EQ(Assets.Num(), 1) << "the registry sees the package saved while running";
	EXPECT_EQ(Assets[0].AssetClass, FName(TEXT("World")));

	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Other")));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Saved")));
	AEditorTestActor* Loaded = Cast<AEditorTestActor>(StaticFindObjectFast(nullptr, Engine().GetEditorWorld()->PersistentLevel, TEXT("Spawned_Marker")));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Score, 42);
	EXPECT_EQ(Loaded->Tags, TArray<FName>({TEXT("Saved")}));
	EXPECT_EQ(Loaded->GetActorLocation(), FVector(1.f, 2.f, 3.f));
	EXPECT_NE(StaticFindObjectFast(nullptr, Engine().GetEditorWorld()->PersistentLevel, TEXT("Marker_A")), nullptr);
}
