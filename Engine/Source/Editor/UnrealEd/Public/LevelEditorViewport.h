#pragma once

#include "CoreMinimal.h"
#include "EditorViewportClient.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class SLevelViewport;
struct FWorldContext;

/**
 * A viewport of the level editor. It joins the editor's list when made (UEditorEngine::GetLevelViewportClients) and
 * leaves it when destroyed. A viewport can be locked to an actor: it then looks through that actor.
 */
class UNREALED_API FLevelEditorViewportClient : public FEditorViewportClient
{
public:
	explicit FLevelEditorViewportClient(ELevelViewportType InViewportType = LVT_Perspective);
	/** A client for a level viewport widget (null: a client without one). */
	explicit FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>& InLevelViewport);
	~FLevelEditorViewportClient() override;

	/** The actor the viewport is locked to; empty (or lapsed) when none. */
	const TWeakObjectPtr<AActor> GetActiveActorLock() const { return ActorLock; }
	/** Locks the viewport to the actor (null unlocks). */
	void SetActorLock(AActor* Actor);
	bool IsActorLocked(const TWeakObjectPtr<AActor> InActor) const { return InActor.IsValid() && ActorLock == InActor; }
	bool IsAnyActorLocked() const { return ActorLock.IsValid(); }

	/** The world context whose world the viewport shows; the editor's until another is referenced. */
	void SetReferenceToWorldContext(FWorldContext& WorldContext) { ReferencedWorldContext = &WorldContext; }
	void RemoveReferenceToWorldContext(FWorldContext& WorldContext);
	FWorldContext* GetReferencedWorldContext() const { return ReferencedWorldContext; }

private:
	TWeakObjectPtr<AActor> ActorLock;
	FWorldContext* ReferencedWorldContext = nullptr;
};

/** The level viewport the user last worked in; the editor's first viewport until another is chosen. */
extern UNREALED_API FLevelEditorViewportClient* GCurrentLevelEditingViewportClient;
