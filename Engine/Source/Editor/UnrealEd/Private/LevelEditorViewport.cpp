#include "LevelEditorViewport.h"
#include "Editor.h"
#include "GameFramework/Actor.h"

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

FEditorViewportClient::FEditorViewportClient(ELevelViewportType InViewportType)
	: ViewportType(InViewportType)
{
}

void FEditorViewportClient::SetViewLocationForOrbiting(const FVector& LookAtPoint, float DistanceToCamera)
{
	ViewLocation = LookAtPoint - ViewRotation.Vector() * DistanceToCamera;
}

UWorld* FEditorViewportClient::GetWorld() const
{
	if (!GEditor)
	{
		return nullptr;
	}
	return GEditor->PlayWorld ? GEditor->PlayWorld : GEditor->GetEditorWorldContext().World();
}

FLevelEditorViewportClient::FLevelEditorViewportClient(ELevelViewportType InViewportType)
	: FEditorViewportClient(InViewportType)
{
	if (GEditor)
	{
		GEditor->AddLevelViewportClients(this);
	}
}

FLevelEditorViewportClient::~FLevelEditorViewportClient()
{
	if (GEditor)
	{
		GEditor->RemoveLevelViewportClients(this);
	}
	if (GCurrentLevelEditingViewportClient == this)
	{
		GCurrentLevelEditingViewportClient = nullptr;
	}
}

void FLevelEditorViewportClient::SetActorLock(AActor* Actor)
{
	ActorLock = Actor;
}
