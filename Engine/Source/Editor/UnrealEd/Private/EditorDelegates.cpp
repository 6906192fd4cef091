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

AActor* EditorUtilities::GetSimWorldCounterpartActor(AActor* Actor)
{
	UWorld* PlayWorld = GEditor ? GEditor->PlayWorld : nullptr;
	if (!Actor || !PlayWorld || !PlayWorld->PersistentLevel)
	{
		return nullptr;
	}
	// The play world is a copy of the editor world: each actor's copy carries its name in the copied level.
	for (AActor* Candidate : PlayWorld->PersistentLevel->Actors)
	{
		if (Candidate && !Candidate->IsPendingKill() && Candidate->GetFName() == Actor->GetFName() && Candidate->GetClass() == Actor->GetClass())
		{
			return Candidate;
		}
	}
	return nullptr;
}
