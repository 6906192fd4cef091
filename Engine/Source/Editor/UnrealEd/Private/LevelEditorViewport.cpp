/*
 * Editor viewport clients. The base client places the camera, keeps named realtime overrides and
 * chooses the world to show. A level editor client joins GEditor's viewport list when made and
 * leaves it when destroyed. It also clears GCurrentLevelEditingViewportClient if that still points
 * at it.
 */
#include "LevelEditorViewport.h"
#include "Editor.h"
#include "GameFramework/Actor.h"

// Null until assigned; the destructor resets it when its client goes away.
FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

FEditorViewportClient::FEditorViewportClient(ELevelViewportType InViewportType)
	: ViewportType(InViewportType)
{
}

void FEditorViewportClient::SetViewLocationForOrbiting(const FVector& LookAtPoint, float DistanceToCamera)
{
	// Places the camera DistanceToCamera back along the view direction; facing +X, a point at the
	// origin with distance 100 gives (-100, 0, 0).
	ViewLocation = LookAtPoint - ViewRotation.Vector() * DistanceToCamera;
}

bool FEditorViewportClient::HasRealtimeOverride(FText SystemDisplayName) const
{
	const FString Name = SystemDisplayName.ToString();
	// Matches on the display name only, case-sensitively; the bool of each pair is not consulted.
	return RealtimeOverrides.ContainsByPredicate([&Name](const TPair<bool, FString>& Override) { return Override.Value.Equals(Name, ESearchCase::CaseSensitive); });
}

bool FEditorViewportClient::RemoveRealtimeOverride(FText SystemDisplayName, bool bCheckMissingOverride)
{
	const FString Name = SystemDisplayName.ToString();
	// The search runs from the back, so only the matching entry nearest the end is removed.
	for (int32 Index = RealtimeOverrides.Num() - 1; Index >= 0; --Index)
	{
		if (RealtimeOverrides[Index].Value.Equals(Name, ESearchCase::CaseSensitive))
		{
			RealtimeOverrides.RemoveAt(Index);
			return true;
		}
	}
	// When bCheckMissingOverride is set, a miss raises an ensure; the result is false either way.
	ensureMsgf(!bCheckMissingOverride, TEXT("No realtime override named %s"), *Name);
	return false;
}

UWorld* FEditorViewportClient::GetWorld() const
{
	if (!GEditor)
	{
		return nullptr;
	}
	// The play world is shown in preference to the editor world while a session runs.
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

FLevelEditorViewportClient::FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>& InLevelViewport)
	: FLevelEditorViewportClient(LVT_Perspective)
{
}

void FLevelEditorViewportClient::RemoveReferenceToWorldContext(FWorldContext& WorldContext)
{
	// Clears the reference only when it points at this context.
	if (ReferencedWorldContext == &WorldContext)
	{
		ReferencedWorldContext = nullptr;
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
