#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

FEditorDelegates::FOnPIEEvent FEditorDelegates::PreBeginPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::BeginPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::PostPIEStarted;
FEditorDelegates::FOnPIEEvent FEditorDelegates::PrePIEEnded;
FEditorDelegates::FOnPIEEvent FEditorDelegates::EndPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::ShutdownPIE;
FEditorDelegates::FOnMapChanged FEditorDelegates::MapChange;
FEditorDelegates::FOnMapOpened FEditorDelegates::OnMapOpened;
FEditorDelegates::FOnPreSaveWorld FEditorDelegates::PreSaveWorld;
FEditorDelegates::FOnPostSaveWorld FEditorDelegates::PostSaveWorld;
FEditorDelegates::FOnEditorInitialized FEditorDelegates::OnEditorInitialized;

namespace
{
	/** The live actor of World's level with the name and class of Actor: a play world's actors are the editor's, copied by name. */
	AActor* FindNamesake(const UWorld* World, const AActor* Actor)
	{
		if (!World || !World->PersistentLevel)
		{
			return nullptr;
		}
		for (AActor* Candidate : World->PersistentLevel->Actors)
		{
			if (Candidate && !Candidate->IsPendingKill() && Candidate->GetFName() == Actor->GetFName() && Candidate->GetClass() == Actor->GetClass())
			{
				return Candidate;
			}
		}
		return nullptr;
	}
}

AActor* EditorUtilities::GetSimWorldCounterpartActor(AActor* Actor)
{
	UWorld* PlayWorld = GEditor ? GEditor->PlayWorld : nullptr;
	return Actor && PlayWorld ? FindNamesake(PlayWorld, Actor) : nullptr;
}

AActor* EditorUtilities::GetEditorWorldCounterpartActor(AActor* Actor)
{
	const UWorld* ActorWorld = Actor ? Actor->GetWorld() : nullptr;
	if (!GEditor || !ActorWorld || !ActorWorld->IsPlayInEditor())
	{
		return nullptr;
	}
	return FindNamesake(GEditor->GetEditorWorldContext().World(), Actor);
}
