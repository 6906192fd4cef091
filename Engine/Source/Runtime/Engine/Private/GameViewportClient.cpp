#include "Engine/GameViewportClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

UGameViewportClient::~UGameViewportClient()
{
	// The viewport points back at its client: it must not outlive it.
	OwnedViewport.Reset();
}

void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice)
{
	World = WorldContext.World();
	GameInstance = OwningGameInstance;
}

bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	if (!World || EventArgs.ControllerId < 0)
	{
		return false;
	}
	const TArray<APlayerController*> Players = World->GetPlayerControllers();
	if (!Players.IsValidIndex(EventArgs.ControllerId))
	{
		return false;
	}
	return Players[EventArgs.ControllerId]->InputKey(EventArgs.Key, EventArgs.Event, EventArgs.AmountDepressed, EventArgs.IsGamepad());
}

void UGameViewportClient::CloseRequested(FViewport* InViewport)
{
	if (InViewport == Viewport)
	{
		Viewport = nullptr;
		OwnedViewport.Reset();
	}
}

void UGameViewportClient::OpenStandInViewport()
{
	if (!OwnedViewport)
	{
		OwnedViewport = MakeUnique<FViewport>(this);
	}
	Viewport = OwnedViewport.Get();
}
