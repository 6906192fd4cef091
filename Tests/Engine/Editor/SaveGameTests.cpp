#include "CoreMinimal.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include <gtest/gtest.h>

namespace
{
	class SaveGameTest : public FEditorTestFixture
	{
	protected:
		static FString SlotFile(const TCHAR* Slot) { return FPaths::ProjectSavedDir() + TEXT("SaveGames/") + Slot + TEXT(".sav"); }

		static UEditorTestSaveGame* MakeSaveGame()
		{
			UEditorTestSaveGame* SaveGame = Cast<UEditorTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UEditorTestSaveGame::StaticClass()));
			SaveGame->Level = 7;
			SaveGame->PlayerName = TEXT("Ada \"the\" Operator");
			SaveGame->Entries = {{TEXT("Set A"), FVector(1.f, 2.f, 3.f)}, {TEXT("Set B"), FVector(-4.5f, 0.f, 100.f)}};
			SaveGame->Scratch = 99;
			return SaveGame;
		}
	};
}

TEST_F(SaveGameTest, ASlotIsAFileUnderSavedThatReadsBackIntoANewObjectOfItsClass)
{
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr) << "the base class is abstract";
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Slot1"), 0));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Slot1"), 0), nullptr) << "an empty slot";

	UEditorTestSaveGame* Saved = MakeSaveGame();
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("Slot1"), 0));
	EXPECT_TRUE(IFileManager::Get().FileExists(*SlotFile(TEXT("Slot1"))));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Slot1"), 3)) << "the user index does not change the file here";

	UEditorTestSaveGame* Loaded = Cast<UEditorTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("Slot1"), 0));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_NE(Loaded, Saved);
	EXPECT_EQ(Loaded->Level, 7);
	EXPECT_EQ(Loaded->PlayerName, Saved->PlayerName);
	ASSERT_EQ(Loaded->Entries.Num(), 2);
	EXPECT_EQ(Loaded->Entries[1].Label, TEXT("Set B"));
	EXPECT_EQ(Loaded->Entries[1].Place, FVector(-4.5f, 0.f, 100.f));
	EXPECT_EQ(Loaded->Scratch, 0) << "transient values are not kept";

	// Saving again replaces the slot whole.
	Saved->Entries.Reset();
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("Slot1"), 0));
	Loaded = Cast<UEditorTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("Slot1"), 0));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Entries.Num(), 0);

	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("Slot1"), 0));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Slot1"), 0));
	EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(TEXT("Slot1"), 0));
}

TEST_F(SaveGameTest, ASlotThatHoldsNoSaveGameReadsAsNoneAndLosesNothingElse)
{
	FLogCapture Log;
	const FString File = SlotFile(TEXT("Broken"));
	const struct
	{
		const char* Name;
		const TCHAR* Content;
	} Cases[] = {
		{"not a package", TEXT("\x01\x02 garbage")},
		{"no object", TEXT("Begin Package Version=1\nEnd Package\n")},
		{"not a save game class", TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Engine.Actor Name=SaveGame\n\tEnd Object\nEnd Package\n")},
		{"unknown class", TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/Nowhere.Thing Name=SaveGame\n\tEnd Object\nEnd Package\n")},
	};
	for (const auto& Case : Cases)
	{
		Log.Clear();
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Content, *File));
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Broken"), 0), nullptr) << Case.Name;
		EXPECT_TRUE(Log.Contains(TEXT("does not hold a save game"))) << Case.Name;
	}

	// A value that cannot be read keeps its default; the other values still load.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Begin Package Version=1\n\tBegin Object Class=/Script/EditorTestActors.EditorTestSaveGame Name=SaveGame\n\t\tLevel=lots\n\t\tPlayerName=\"Kept\"\n\t\tNoSuchValue=1\n\tEnd Object\nEnd Package\n"), *File));
	Log.Clear();
	UEditorTestSaveGame* Loaded = Cast<UEditorTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("Broken"), 0));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Level, 0);
	EXPECT_EQ(Loaded->PlayerName, TEXT("Kept"));
	EXPECT_TRUE(Log.Contains(TEXT("Level cannot be read")));
	EXPECT_TRUE(Log.Contains(TEXT("has no property 'NoSuchValue'")));
}

TEST_F(SaveGameTest, ASlotNameThatIsNoPlainFileNameIsRefusedAndWritesNothing)
{
	FLogCapture Log;
	UEditorTestSaveGame* SaveGame = MakeSaveGame();
	for (const TCHAR* Slot : {TEXT(""), TEXT("../Escaped"), TEXT("Sub/Slot"), TEXT("..\\Escaped"), TEXT(".."), TEXT("C:Slot")})
	{
		EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(SaveGame, Slot, 0)) << TCHAR_TO_UTF8(Slot);
		EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << TCHAR_TO_UTF8(Slot);
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << TCHAR_TO_UTF8(Slot);
	}
	EXPECT_FALSE(IFileManager::Get().FileExists(*(FPaths::ProjectSavedDir() + TEXT("Escaped.sav"))));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(FPaths::ProjectSavedDir() + TEXT("SaveGames/Sub"))));
	EXPECT_TRUE(Log.Contains(TEXT("is not a save game slot name")));
}
