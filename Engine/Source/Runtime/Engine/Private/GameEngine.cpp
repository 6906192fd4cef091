#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/GameModeBase.h"
#include "GameMapsSettings.h"
#include "StandInPackages.h"

UGameEngine::UGameEngine()
{
}

void UGameEngine::Start()
{
	Super::Start();
	FWorldContext& Context = CreateNewWorldContext(EWorldType::Game);
	UWorld* World = nullptr;
	const FString DefaultMap = UGameMapsSettings::GetGameDefaultMap();
	if (!DefaultMap.IsEmpty())
	{
		FString Error;
		World = FStandInPackages::LoadMap(DefaultMap, EWorldType::Game, Error);
		UE_CLOG(!World, LogEngine, Error, TEXT("The game's default map %s could not be opened (%s); a blank map opens instead."), *DefaultMap, *Error);
	}
	if (!World)
	{
		World = UWorld::CreateWorld(EWorldType::Game, false);
	}
	Context.SetCurrentWorld(World);
	UGameInstance* GameInstance = NewObject<UGameInstance>(this);
	GameInstance->StandInSetWorldContext(&Context);
	Context.OwningGameInstance = GameInstance;
	World->SetGameInstance(GameInstance);
	Context.TravelURL = World->GetOutermost()->GetName();
	WorldAdded(World);
	World->SetGameMode();
	if (AGameModeBase* GameMode = World->GetAuthGameMode())
	{
		GameMode->SpawnPlayerController(ROLE_SimulatedProxy, FString());
	}
	World->BeginPlay();
}

void UGameEngine::PreExit()
{
	TArray<UWorld*> Worlds;
	for (const FWorldContext& Context : GetWorldContexts())
	{
		if (Context.World())
		{
			Worlds.Add(Context.World());
		}
	}
	for (UWorld* World : Worlds)
	{
		World->DestroyWorld(true);
		if (UGameInstance* GameInstance = World->GetGameInstance())
		{
			GameInstance->StandInSetWorldContext(nullptr);
		}
		DestroyWorldContext(World);
	}
	Super::PreExit();
}
