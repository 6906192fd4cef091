#include "CoreMinimal.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Levels/NorvoLevelSubsystem.h"
#include "MultiEngine/NorvoTestListeners.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>

using NorvoTestListeners::GHeardEvents;

namespace
{
	/**
	 * An editor whose map has the streaming sub-levels A (always loaded), B and C, played in the editor; the switches'
	 * latent loads and unloads complete on the frames the test steps.
	 */
	class LevelSubsystem : public FNorvoEngineTest
	{
	protected:
		TStrongObjectPtr<UObject> Listener;

		void SetUp() override
		{
			FNorvoEngineTest::SetUp();
			GHeardEvents.Reset();
			UWorld* EditorWorld = Engine.GetEditorWorld();
			ASSERT_NE(EditorWorld, nullptr);
			AddStreamingLevel(EditorWorld, ULevelStreamingAlwaysLoaded::StaticClass(), TEXT("/Game/Maps/Sub/A"));
			// Listed out of order, and C in a folder that sorts first: the index of a level is its name's.
			AddStreamingLevel(EditorWorld, ULevelStreamingDynamic::StaticClass(), TEXT("/Game/Maps/Sub/C"));
			AddStreamingLevel(EditorWorld, ULevelStreamingDynamic::StaticClass(), TEXT("/Game/Maps/Early/B"));
			Listener.Reset(NewObject<UObject>(GetTransientPackage(), NorvoTestListeners::MakeLevelListenerClass()));
			Subsystem()->SetLevelDelegate(Listener.Get());
		}

		void TearDown() override
		{
			Listener.Reset();
		}

		static void AddStreamingLevel(UWorld* World, UClass* Class, const TCHAR* PackageName)
		{
			ULevelStreaming* LevelStreaming = NewObject<ULevelStreaming>(World, Class);
			LevelStreaming->SetWorldAssetByPackageName(FName(PackageName));
			World->AddStreamingLevel(LevelStreaming);
		}

		static UNorvoLevelSubsystem* Subsystem() { return UNorvoLevelSubsystem::Get(); }

		/** The short names of the play world's loaded sub-levels, without the play prefix. */
		TArray<FString> Loaded() const
		{
			TArray<FString> Names;
			for (ULevelStreaming* LevelStreaming : Engine.GetPlayWorld()->GetStreamingLevels())
			{
				if (LevelStreaming->IsLevelLoaded())
				{
					Names.Add(FPackageName::GetShortName(LevelStreaming->GetWorldAssetPackageName()).RightChop(9));
				}
			}
			Names.Sort();
			return Names;
		}

		/** Steps frames until the switch is complete (the listener was told); whether it completed. */
		bool CompleteSwitch()
		{
			const int32 Heard = GHeardEvents.Num();
			return Engine.StepFramesUntil([Heard]() { return GHeardEvents.Num() > Heard; }, 20);
		}
	};
}

TEST_F(LevelSubsystem, SwitchesOneSubLevelOnAndTheOthersOffNextAndPrevious)
{
	const FLevels EditorLevels = Subsystem()->GetLevels();
	EXPECT_EQ(EditorLevels.SubLevels, TArray<FString>({TEXT("A"), TEXT("B"), TEXT("C")}));
	EXPECT_FALSE(Subsystem()->SelectLevel(1)) << "outside play in the editor";
	EXPECT_FALSE(Subsystem()->NextLevel());

	ASSERT_TRUE(Engine.StartPlayInEditor());
	const FLevels Levels = Subsystem()->GetLevels();
	EXPECT_EQ(Levels.SubLevels, TArray<FString>({TEXT("UEDPIE_0_A"), TEXT("UEDPIE_0_B"), TEXT("UEDPIE_0_C")}));
	EXPECT_FALSE(Levels.PersistentLevel.IsEmpty());
	Engine.StepFrames(1);
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A")}));
	EXPECT_EQ(Subsystem()->GetActiveStreamingLevelIdx(), -1);
	EXPECT_FALSE(Subsystem()->NextLevel()) << "nothing shown yet";

	ASSERT_TRUE(Subsystem()->SelectLevel(2));
	ASSERT_TRUE(CompleteSwitch());
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A"), TEXT("C")}));
	EXPECT_EQ(Subsystem()->GetActiveStreamingLevelIdx(), 2);
	EXPECT_FALSE(Subsystem()->NextLevel()) << "C is the last";

	ASSERT_TRUE(Subsystem()->PreviousLevel());
	ASSERT_TRUE(CompleteSwitch());
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A"), TEXT("B")})) << "C was unloaded once B loaded";
	EXPECT_EQ(Subsystem()->GetActiveStreamingLevelIdx(), 1);

	// Back from B lands on the always-loaded A, which cannot be streamed.
	EXPECT_FALSE(Subsystem()->PreviousLevel());
	EXPECT_FALSE(Subsystem()->SelectLevel(0));
	EXPECT_FALSE(Subsystem()->SelectLevel(-1));
	EXPECT_FALSE(Subsystem()->SelectLevel(3));
	EXPECT_FALSE(Subsystem()->SetStreamLevel(TEXT("")));
	EXPECT_FALSE(Subsystem()->SetStreamLevel(TEXT("Nowhere")));

	ASSERT_TRUE(Subsystem()->NextLevel());
	ASSERT_TRUE(CompleteSwitch());
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A"), TEXT("C")}));
	EXPECT_EQ(GHeardEvents.Num(), 3);
}

// The engine would drop the second load while the first is pending; the subsystem refuses it rather than report it done.
TEST_F(LevelSubsystem, ASwitchAskedForWhileOneRunsIsRefused)
{
	ASSERT_TRUE(Engine.StartPlayInEditor());
	ASSERT_TRUE(Subsystem()->SelectLevel(1));
	EXPECT_TRUE(Subsystem()->IsSwitching());
	EXPECT_FALSE(Subsystem()->SelectLevel(2));
	ASSERT_TRUE(CompleteSwitch());
	EXPECT_FALSE(Subsystem()->IsSwitching());
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A"), TEXT("B")}));

	// Once it completed, the next switch runs, unloading what the last one showed.
	ASSERT_TRUE(Subsystem()->SelectLevel(2));
	ASSERT_TRUE(CompleteSwitch());
	EXPECT_EQ(Loaded(), TArray<FString>({TEXT("A"), TEXT("C")}));
}

// Subscribers of the levels' loaded event hear every completed switch; a listener that went away is not called.
TEST_F(LevelSubsystem, SubscribersHearEachCompletedSwitchAndAGoneListenerIsSkipped)
{
	ASSERT_TRUE(Engine.StartPlayInEditor());
	Engine.StepFrames(1);
	UObject* Subscriber = NewObject<UObject>(GetTransientPackage(), NorvoTestListeners::MakeLevelListenerClass());
	TStrongObjectPtr<UObject> KeepSubscriber(Subscriber);
	FScriptDelegate Delegate;
	Delegate.BindUFunction(Subscriber, TEXT("OnReceivedStreamingLevelChanged"));
	Subsystem()->SubscribeToAllLevelChanges(Delegate);

	Listener.Reset();
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(Subsystem()->GetLevelDelegate(), nullptr);
	ASSERT_TRUE(Subsystem()->SelectLevel(1));
	// The load of B fires its loaded event once; the completed switch fires the first level's once more.
	ASSERT_TRUE(Engine.StepFramesUntil([]() { return GHeardEvents.Num() >= 2; }, 20));
	Engine.StepFrames(3);
	EXPECT_EQ(GHeardEvents.Num(), 2);
}

TEST_F(LevelSubsystem, StarterContentMapsAreListedByFileName)
{
	EXPECT_EQ(Subsystem()->GetPersistentLevelsNames().Num(), 0);
	const FString Folder = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("StarterContent/Maps"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("map"), *(Folder / TEXT("Minimal_Default.umap"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("map"), *(Folder / TEXT("Advanced_Lighting.umap"))));
	TArray<FString> Names = Subsystem()->GetPersistentLevelsNames();
	Names.Sort();
	EXPECT_EQ(Names, TArray<FString>({TEXT("Advanced_Lighting.umap"), TEXT("Minimal_Default.umap")}));
}

// Blueprints subscribe through the function library: it writes the subsystem's one delegate, and unsubscribing empties it.
TEST_F(LevelSubsystem, TheFunctionLibrarySubscribesAndUnsubscribesTheLevelDelegate)
{
	TStrongObjectPtr<UObject> Other(NewObject<UObject>(GetTransientPackage(), NorvoTestListeners::MakeLevelListenerClass()));
	UNorvoFunctionLibrary::SubscribeStreamingLevel(Other.Get());
	EXPECT_EQ(Subsystem()->GetLevelDelegate(), Other.Get());
	UNorvoFunctionLibrary::UnSubscribeStreamingLevel();
	EXPECT_EQ(Subsystem()->GetLevelDelegate(), nullptr);
}
