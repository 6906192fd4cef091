#include "Animations/NorvoAnimationManager.h"

#include "Animations/NorvoAnimationKeyCharacter.h"
#include "Animations/NorvoAnimationsSaveGame.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "INorvoVirtualProduction.h"
#include "InputCoreTypes.h"
#include "Kismet/GameplayStatics.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "NorvoModuleSingleton.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionServer.h"
#include "UObject/Package.h"

namespace
{
	const TCHAR* const AnimationsSlot = TEXT("NorvoAnimationsSaveSlot");

	TNorvoModuleSingleton<UNorvoAnimationManager> GAnimationManager;
}

UNorvoAnimationManager::UNorvoAnimationManager()
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		DisableTick = true;
		return;
	}
	LoadAnimations();
	// A player belongs to its world: the manager lets go of it when the world ends, rather than keep the world alive.
	FWorldDelegates::OnWorldCleanup.AddUObject(this, &UNorvoAnimationManager::OnWorldCleanup);
}

void UNorvoAnimationManager::OnWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources)
{
	for (TPair<FString, FNorvoAnimation>& Pair : Animations)
	{
		if (Pair.Value.LevelSequencePlayer && Pair.Value.LevelSequencePlayer->GetWorld() == World)
		{
			Pair.Value.LevelSequencePlayer = nullptr;
		}
	}
}

UNorvoAnimationManager* UNorvoAnimationManager::Get()
{
	return GAnimationManager.Get();
}

void UNorvoAnimationManager::BindKeys(APlayerController* InPlayerController)
{
	Get()->PlayerController = InPlayerController;
}

void UNorvoAnimationManager::AddAnimation(const FString& Key, const FString& LevelSequencePath)
{
	if (Animations.Contains(Key))
	{
		return;
	}
	// The path names an asset: one longer than a name may be names none (and the engine stops on such a name).
	if (Key.Len() > NorvoRemoteInput::MaxNameLength || LevelSequencePath.Len() >= NAME_SIZE || Animations.Num() >= NorvoRemoteInput::MaxListEntries)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Animation %s is not added: there are at most %d animations, with keys of at most %d characters and sequence paths of fewer than %d."),
			*NorvoRemoteInput::ForLog(Key), NorvoRemoteInput::MaxListEntries, NorvoRemoteInput::MaxNameLength, NAME_SIZE);
		return;
	}
	ULevelSequence* Sequence = LevelSequencePath.IsEmpty() ? nullptr : LoadObject<ULevelSequence>(nullptr, *LevelSequencePath);
	if (!Sequence)
	{
		return;
	}
	FNorvoAnimation Animation;
	Animation.Key = Key;
	Animation.LevelSequence = Sequence;
	Animations.Add(Key, Animation);
}

void UNorvoAnimationManager::RemoveAnimation(const FString& Key)
{
	Animations.Remove(Key);
}

FNorvoAnimation UNorvoAnimationManager::GetAnimation(const FString& Key)
{
	const FNorvoAnimation* Animation = Animations.Find(Key);
	return Animation ? *Animation : FNorvoAnimation();
}

TArray<FString> UNorvoAnimationManager::GetAnimationKeysSorted()
{
	TArray<FString> Keys;
	Animations.GetKeys(Keys);
	Keys.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	return Keys;
}

FString UNorvoAnimationManager::GetLevelSequenceTitle(const FString& Key)
{
	const FNorvoAnimation* Animation = Animations.Find(Key);
	return Animation && Animation->LevelSequence ? Animation->LevelSequence->GetName() : FString();
}

ENorvoAnimationStatus UNorvoAnimationManager::GetStatus(const FString& Key)
{
	const FNorvoAnimation* Animation = Animations.Find(Key);
	return Animation ? Animation->Status : ENorvoAnimationStatus::Invalid;
}

bool UNorvoAnimationManager::IsActive(const FString& Key)
{
	const FNorvoAnimation* Animation = Animations.Find(Key);
	return Animation && Animation->Active;
}

bool UNorvoAnimationManager::IsLoop(const FString& Key)
{
	const FNorvoAnimation* Animation = Animations.Find(Key);
	return Animation && Animation->Loop;
}

void UNorvoAnimationManager::SetIsActive(const FString& Key, bool bIsActive)
{
	if (FNorvoAnimation* Animation = Animations.Find(Key))
	{
		Animation->Active = bIsActive;
	}
}

void UNorvoAnimationManager::SetIsLooping(const FString& Key, bool bIsLooping)
{
	if (FNorvoAnimation* Animation = Animations.Find(Key))
	{
		Animation->Loop = bIsLooping;
	}
}

void UNorvoAnimationManager::Tick(float DeltaTime)
{
	if (DisableTick)
	{
		return;
	}
	APlayerController* Controller = PlayerController.Get();
	// Keys first: a trigger may add a player, whose state the status then shows.
	TArray<FString> Keys;
	Animations.GetKeys(Keys);
	for (const FString& Key : Keys)
	{
		const FNorvoAnimation* Animation = Animations.Find(Key);
		if (Controller && Animation && Animation->Active && Controller->WasInputKeyJustPressed(FKey(*Key)))
		{
			TriggerAnimation(Controller, Key);
		}
		if (FNorvoAnimation* Updated = Animations.Find(Key))
		{
			Updated->Status = UpdateStatus(*Updated);
		}
	}
}

ENorvoAnimationStatus UNorvoAnimationManager::UpdateStatus(const FNorvoAnimation& Animation) const
{
	if (!Animation.LevelSequence || Animation.Key.IsEmpty())
	{
		return ENorvoAnimationStatus::Invalid;
	}
	if (!Animation.Active)
	{
		return ENorvoAnimationStatus::Inactive;
	}
	if (!Animation.LevelSequencePlayer)
	{
		return Animation.Status;
	}
	if (Animation.LevelSequencePlayer->IsPaused())
	{
		return ENorvoAnimationStatus::Paused;
	}
	return Animation.LevelSequencePlayer->IsPlaying() ? ENorvoAnimationStatus::Playing : ENorvoAnimationStatus::Stopped;
}

bool UNorvoAnimationManager::PlayAnimation(UObject* WorldContextObject, const FString& Key)
{
	FNorvoAnimation* Animation = Animations.Find(Key);
	if (!WorldContextObject || Key.IsEmpty() || !Animation)
	{
		return false;
	}
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	if (!World || !World->IsGameWorld())
	{
		return true;
	}
	ULevelSequencePlayer* Player = Animation->LevelSequencePlayer;
	if (!Player || Player->GetWorld() != World)
	{
		// A player lives in the world it was made for; a new play session needs its own.
		ALevelSequenceActor* Actor = nullptr;
		Player = ULevelSequencePlayer::CreateLevelSequencePlayer(WorldContextObject, Animation->LevelSequence, FMovieSceneSequencePlaybackSettings(), Actor);
		Animation->LevelSequencePlayer = Player;
	}
	if (!Player)
	{
		return true;
	}
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Triggering animation %s"), *GetLevelSequenceTitle(Key));
	if (Animation->Loop)
	{
		Player->PlayLooping(-1);
	}
	else
	{
		Player->Play();
	}
	return true;
}

void UNorvoAnimationManager::TriggerAnimation(UObject* WorldContextObject, const FString& Key)
{
	if (!PlayAnimation(WorldContextObject, Key))
	{
		return;
	}
	// The other engines read the one character back as this key; a first letter cut off a longer name would play
	// another animation there.
	char KeyCharacter = 0;
	if (!FNorvoAnimationKeyCharacter::ToCharacter(Key, KeyCharacter))
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Animation key %s has no one-character form: its trigger is not sent to the other engines"), *Key);
		return;
	}
	FNorvoVirtualProductionServer::BroadcastTriggerAnimation(KeyCharacter);
}

void UNorvoAnimationManager::PlayReceivedAnimation(UObject* WorldContextObject, const FString& Key)
{
	PlayAnimation(WorldContextObject, Key);
}

void UNorvoAnimationManager::SaveAnimations()
{
	UNorvoAnimationsSaveGame* SaveGame = Cast<UNorvoAnimationsSaveGame>(UGameplayStatics::CreateSaveGameObject(UNorvoAnimationsSaveGame::StaticClass()));
	if (!SaveGame)
	{
		return;
	}
	for (const TPair<FString, FNorvoAnimation>& Pair : Animations)
	{
		SaveGame->Animations.Add(Pair.Key, FNorvoAnimationSaveable::FromAnimation(Pair.Value));
	}
	UGameplayStatics::SaveGameToSlot(SaveGame, AnimationsSlot, 0);
}

void UNorvoAnimationManager::LoadAnimations()
{
	UNorvoAnimationsSaveGame* SaveGame = Cast<UNorvoAnimationsSaveGame>(UGameplayStatics::LoadGameFromSlot(AnimationsSlot, 0));
	if (!SaveGame)
	{
		return;
	}
	Animations.Empty();
	for (const TPair<FString, FNorvoAnimationSaveable>& Pair : SaveGame->Animations)
	{
		Animations.Add(Pair.Key, Pair.Value.ToAnimation());
	}
}
