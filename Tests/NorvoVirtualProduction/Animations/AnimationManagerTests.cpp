/*
 * Tests the animation manager singleton, which maps string keys to level sequence paths, plays
 * them through level sequence players, reports their status and saves them to a save slot. The
 * fixture builds the in-memory one-second sequences Wave and Bow before each test. Press sends a
 * pressed event and then a released event for a key to the first player controller of the play
 * world; these reach the manager only after BindKeys has run on that controller. Players belong to
 * one play session: stopping play clears them, and the next trigger makes a new player in the new
 * world.
 */
#include "CoreMinimal.h"
#include "Animations/NorvoAnimationManager.h"
#include "Animations/NorvoAnimationsSaveGame.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "LevelSequence.h"
#include "LevelSequencePlayer.h"
#include "LogCapture.h"
#include "NorvoRemoteInput.h"
#include "NorvoTestProject.h"
#include "NorvoTestSequences.h"
#include <gtest/gtest.h>

using NorvoTestSequences::MakeSequence;
using NorvoTestSequences::PathOf;

namespace
{
	class AnimationManager : public FNorvoEngineTest
	{
	protected:
		// The sequences must exist before any AddAnimation so their paths resolve; MakeSequence
		// puts them at the paths PathOf returns.
		void SetUp() override
		{
			FNorvoEngineTest::SetUp();
			MakeSequence(TEXT("Wave"));
			MakeSequence(TEXT("Bow"));
		}

		static UNorvoAnimationManager* Manager() { return UNorvoAnimationManager::Get(); }

		APlayerController* Player() const { return Engine.GetPlayWorld()->GetFirstPlayerController(); }

		void Press(const TCHAR* Key)
		{
			// A failed ASSERT inside a void helper returns only from Press, so the calling test
			// goes on.
			ASSERT_TRUE(Player()->InputKey(FKey(Key), IE_Pressed, 1.f, false));
			ASSERT_TRUE(Player()->InputKey(FKey(Key), IE_Released, 0.f, false));
		}
	};
}

TEST_F(AnimationManager, RegistersOneSequencePerKeyAndKeepsTheFirst)
{
	// The registrations run B, a, B again, C with a missing asset and D with an empty path; only
	// the first B and a are kept.
	Manager()->AddAnimation(TEXT("B"), PathOf(TEXT("Wave")));
	Manager()->AddAnimation(TEXT("a"), PathOf(TEXT("Bow")));
	// A second B is ignored: the title check below still finds Wave, the first sequence
	// registered.
	Manager()->AddAnimation(TEXT("B"), PathOf(TEXT("Bow")));
	Manager()->AddAnimation(TEXT("C"), TEXT("/Game/Animations/Missing.Missing"));
	Manager()->AddAnimation(TEXT("D"), TEXT(""));
	// A remote caller's key or path past what a name may be is refused before any lookup.
	FLogCapture Log;
	// Comparing the overlong-name count before and after shows the refused key and path never
	// became FNames.
	const int32 OverlongNames = FName::GetOverlongNameCount();
	// One character past NorvoRemoteInput::MaxNameLength.
	Manager()->AddAnimation(FString::ChrN(NorvoRemoteInput::MaxNameLength + 1, TEXT('k')), PathOf(TEXT("Wave")));
	// "/Game/" followed by NAME_SIZE characters is longer than an FName can hold.
	Manager()->AddAnimation(TEXT("E"), TEXT("/Game/") + FString::ChrN(NAME_SIZE, TEXT('p')));
	// Both refusals log this same error text, so the count must be exactly two.
	EXPECT_EQ(Log.Count(TEXT("is not added: there are at most 1000 animations"), TEXT("LogNorvoVirtualProduction"), ELogVerbosity::Error), 2);
	EXPECT_EQ(FName::GetOverlongNameCount(), OverlongNames);

	// "a" comes before "B" although 'B' (66) sorts below 'a' (97) by code, so the sort ignores
	// case.
	EXPECT_EQ(Manager()->GetAnimationKeysSorted(), TArray<FString>({TEXT("a"), TEXT("B")}));
	EXPECT_EQ(Manager()->GetLevelSequenceTitle(TEXT("B")), TEXT("Wave"));
	EXPECT_TRUE(Manager()->IsActive(TEXT("B")));
	EXPECT_FALSE(Manager()->IsLoop(TEXT("B")));
	EXPECT_EQ(Manager()->GetStatus(TEXT("B")), ENorvoAnimationStatus::Invalid) << "no player yet";

	Manager()->RemoveAnimation(TEXT("B"));
	// Removing a key that was never added does nothing.
	Manager()->RemoveAnimation(TEXT("Nothing"));
	EXPECT_EQ(Manager()->GetAnimationKeysSorted(), TArray<FString>({TEXT("a")}));
	// Keys that are not registered answer the defaults.
	EXPECT_EQ(Manager()->GetLevelSequenceTitle(TEXT("B")), TEXT(""));
	EXPECT_EQ(Manager()->GetStatus(TEXT("B")), ENorvoAnimationStatus::Invalid);
	EXPECT_FALSE(Manager()->IsLoop(TEXT("B")));
	EXPECT_EQ(Manager()->GetAnimation(TEXT("B")).LevelSequence, nullptr);
}

TEST_F(AnimationManager, ABoundKeyPlaysItsSequenceWhosePlayerTheStatusFollows)
{
	Manager()->AddAnimation(TEXT("One"), PathOf(TEXT("Wave")));
	Manager()->AddAnimation(TEXT("Two"), PathOf(TEXT("Bow")));
	// BindKeys needs the controller of the play world, so play starts first.
	ASSERT_TRUE(Engine.StartPlayInEditor());
	UNorvoAnimationManager::BindKeys(Player());

	// The key pressed has the same name as the animation key, so One plays.
	Press(TEXT("One"));
	Engine.StepFrames(2);
	EXPECT_EQ(Manager()->GetStatus(TEXT("One")), ENorvoAnimationStatus::Playing);
	EXPECT_EQ(Manager()->GetStatus(TEXT("Two")), ENorvoAnimationStatus::Invalid) << "not pressed, never played";
	ULevelSequencePlayer* First = Manager()->GetAnimation(TEXT("One")).LevelSequencePlayer;
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetWorld(), Engine.GetPlayWorld());

	// A one-shot second is over after a second of frames.
	Engine.StepFrames(40, 1.f / 30.f);
	// 40 frames of 1/30 s make about 1.33 s, which is past the one-second sequence, so the
	// one-shot has stopped.
	EXPECT_EQ(Manager()->GetStatus(TEXT("One")), ENorvoAnimationStatus::Stopped);

	Manager()->SetIsLooping(TEXT("One"), true);
	Manager()->TriggerAnimation(Player(), TEXT("One"));
	// 100 frames make about 3.3 s, more than three times the length, and the looping player still
	// plays.
	Engine.StepFrames(100, 1.f / 30.f);
	EXPECT_EQ(Manager()->GetStatus(TEXT("One")), ENorvoAnimationStatus::Playing) << "a loop plays until stopped";
	EXPECT_EQ(Manager()->GetAnimation(TEXT("One")).LevelSequencePlayer, First) << "the same player within one session";
	First->Pause();
	Engine.StepFrames(1);
	// The status follows the player itself, so a pause made directly on the player reads as
	// Paused.
	EXPECT_EQ(Manager()->GetStatus(TEXT("One")), ENorvoAnimationStatus::Paused);

	// An inactive animation ignores its key, but a Blueprint's trigger still plays it.
	First->Stop();
	Manager()->SetIsActive(TEXT("One"), false);
	Press(TEXT("One"));
	Engine.StepFrames(2);
	EXPECT_FALSE(First->IsPlaying());
	// With the animation inactive, GetStatus answers Inactive whatever the player's state.
	EXPECT_EQ(Manager()->GetStatus(TEXT("One")), ENorvoAnimationStatus::Inactive);
	Manager()->TriggerAnimation(Player(), TEXT("One"));
	// TriggerAnimation skips the active check and starts the player at once, with no frames
	// stepped.
	EXPECT_TRUE(First->IsPlaying());

	// A new session makes a new player in its own world.
	ASSERT_TRUE(Engine.StopPlayInEditor());
	EXPECT_EQ(Manager()->GetAnimation(TEXT("One")).LevelSequencePlayer, nullptr) << "the ended world is let go";
	ASSERT_TRUE(Engine.StartPlayInEditor());
	Manager()->TriggerAnimation(Player(), TEXT("One"));
	ULevelSequencePlayer* Second = Manager()->GetAnimation(TEXT("One")).LevelSequencePlayer;
	ASSERT_NE(Second, nullptr);
	// The new player belongs to the new play world, not the ended one.
	EXPECT_EQ(Second->GetWorld(), Engine.GetPlayWorld());
	EXPECT_TRUE(Second->IsPlaying());
}

// Outside play there is no game world: a trigger plays nothing (and only goes to the other engines).
TEST_F(AnimationManager, InTheEditorWorldATriggerPlaysNothing)
{
	Manager()->AddAnimation(TEXT("One"), PathOf(TEXT("Wave")));
	Manager()->TriggerAnimation(Engine.GetEditorWorld(), TEXT("One"));
	// A null world gets the same result as the editor world: no player.
	Manager()->TriggerAnimation(nullptr, TEXT("One"));
	EXPECT_EQ(Manager()->GetAnimation(TEXT("One")).LevelSequencePlayer, nullptr);
}

TEST_F(AnimationManager, SavedAnimationsComeBackAndOneWhoseSequenceIsGoneIsInvalid)
{
	Manager()->AddAnimation(TEXT("One"), PathOf(TEXT("Wave")));
	Manager()->SetIsLooping(TEXT("One"), true);
	Manager()->SaveAnimations();

	// The slot name and user index 0 are where SaveAnimations wrote.
	UNorvoAnimationsSaveGame* Saved = Cast<UNorvoAnimationsSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("NorvoAnimationsSaveSlot"), 0));
	ASSERT_NE(Saved, nullptr);
	ASSERT_TRUE(Saved->Animations.Contains(TEXT("One")));
	EXPECT_EQ(Saved->Animations[TEXT("One")].LevelSequencePath, PathOf(TEXT("Wave")));
	EXPECT_TRUE(Saved->Animations[TEXT("One")].Loop);
	// This entry names a sequence asset that does not exist and is written back into the slot
	// beside One.
	FNorvoAnimationSaveable Deleted;
	Deleted.Key = TEXT("Two");
	Deleted.LevelSequencePath = TEXT("/Game/Animations/Deleted.Deleted");
	Saved->Animations.Add(TEXT("Two"), Deleted);
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("NorvoAnimationsSaveSlot"), 0));

	// A fresh manager object lists both saved keys without any explicit load call.
	UNorvoAnimationManager* Loaded = NewObject<UNorvoAnimationManager>();
	EXPECT_EQ(Loaded->GetAnimationKeysSorted(), TArray<FString>({TEXT("One"), TEXT("Two")}));
	EXPECT_EQ(Loaded->GetLevelSequenceTitle(TEXT("One")), TEXT("Wave"));
	EXPECT_TRUE(Loaded->IsLoop(TEXT("One")));
	EXPECT_EQ(Loaded->GetAnimation(TEXT("Two")).LevelSequence, nullptr);
	Loaded->Tick(0.f);
	// Two stays listed, but with no sequence loaded its status is Invalid even after a tick.
	EXPECT_EQ(Loaded->GetStatus(TEXT("Two")), ENorvoAnimationStatus::Invalid);
}
