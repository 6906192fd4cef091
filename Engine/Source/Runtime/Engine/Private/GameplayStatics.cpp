#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"

namespace
{
	UWorld* GetWorldOf(const UObject* WorldContextObject)
	{
		return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	}
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = GetWorldOf(WorldContextObject);
	if (World && *ActorClass)
	{
		for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
		{
			OutActors.Add(*It);
		}
	}
}

void UGameplayStatics::GetAllActorsWithInterface(const UObject* WorldContextObject, TSubclassOf<UInterface> Interface, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = GetWorldOf(WorldContextObject);
	if (World && *Interface)
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->GetClass()->ImplementsInterface(Interface))
			{
				OutActors.Add(*It);
			}
		}
	}
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = GetWorldOf(WorldContextObject);
	if (World && Tag != NAME_None)
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->ActorHasTag(Tag))
			{
				OutActors.Add(*It);
			}
		}
	}
}

void UGameplayStatics::GetAllActorsOfClassWithTag(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = GetWorldOf(WorldContextObject);
	if (World && *ActorClass && Tag != NAME_None)
	{
		for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
		{
			if (It->ActorHasTag(Tag))
			{
				OutActors.Add(*It);
			}
		}
	}
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	if (World && *ActorClass)
	{
		for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
		{
			return *It;
		}
	}
	return nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	// The world's player controllers, as the engine's player-controller iterator walks them: no actor scan.
	UWorld* World = GetWorldOf(WorldContextObject);
	if (!World || PlayerIndex < 0)
	{
		return nullptr;
	}
	const TArray<APlayerController*> PlayerControllers = World->GetPlayerControllers();
	return PlayerControllers.IsValidIndex(PlayerIndex) ? PlayerControllers[PlayerIndex] : nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	return Controller ? Controller->PlayerCameraManager : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	return World ? World->GetAuthGameMode() : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	if (!World)
	{
		return FString();
	}
	FString Name = World->GetMapName();
	if (bRemovePrefixString && Name.StartsWith(TEXT("UEDPIE_")))
	{
		// "UEDPIE_<Instance>_<Map>".
		int32 Underscore = Name.Find(TEXT("_"), ESearchCase::CaseSensitive, ESearchDir::FromStart, 7);
		if (Underscore != INDEX_NONE)
		{
			Name = Name.Mid(Underscore + 1);
		}
	}
	return Name;
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.f;
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	UWorld* World = GetWorldOf(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.f;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	if (!World)
	{
		return;
	}
	FString URL = LevelName.ToString();
	if (!Options.IsEmpty())
	{
		URL += Options.StartsWith(TEXT("?")) ? Options : TEXT("?") + Options;
	}
	GEngine->SetClientTravel(World, *URL, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}
