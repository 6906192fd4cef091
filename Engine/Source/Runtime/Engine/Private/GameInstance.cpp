#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"

UWorld* UGameInstance::GetWorld() const
{
	return WorldContext ? WorldContext->World() : nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
	return CastChecked<UEngine>(GetOuter());
}

UGameViewportClient* UGameInstance::GetGameViewportClient() const
{
	return WorldContext ? WorldContext->GameViewport : nullptr;
}

UGameInstance* UGameInstance::StartStandInSession(UEngine* Engine, FWorldContext& Context)
{
	UGameInstance* Instance = NewObject<UGameInstance>(Engine);
	Instance->WorldContext = &Context;
	Context.OwningGameInstance = Instance;
	if (UWorld* World = Context.World())
	{
		World->SetGameInstance(Instance);
	}
	UGameViewportClient* ViewportClient = NewObject<UGameViewportClient>(Engine);
	ViewportClient->Init(Context, Instance);
	ViewportClient->OpenStandInViewport();
	Context.GameViewport = ViewportClient;
	Engine->GameViewport = ViewportClient;
	Instance->Init();
	return Instance;
}

void UGameInstance::EndStandInSession()
{
	Shutdown();
	if (!WorldContext)
	{
		return;
	}
	if (UGameViewportClient* ViewportClient = WorldContext->GameViewport)
	{
		if (ViewportClient->Viewport)
		{
			ViewportClient->CloseRequested(ViewportClient->Viewport);
		}
		if (GetEngine()->GameViewport == ViewportClient)
		{
			GetEngine()->GameViewport = nullptr;
		}
	}
	if (UWorld* World = WorldContext->World())
	{
		World->SetGameInstance(nullptr);
	}
	WorldContext->GameViewport = nullptr;
	WorldContext->OwningGameInstance = nullptr;
	WorldContext = nullptr;
}

void UGameInstance::RegisterReferencedObject(UObject* ObjectToReference)
{
	ReferencedObjects.AddUnique(ObjectToReference);
}

void UGameInstance::UnregisterReferencedObject(UObject* ObjectToReference)
{
	ReferencedObjects.RemoveSingleSwap(ObjectToReference);
}
