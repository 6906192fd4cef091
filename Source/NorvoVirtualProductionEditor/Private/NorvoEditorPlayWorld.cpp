/*
 * Answers the module's questions about play in the editor and the editor state: which world the
 * runtime should use, whether a session runs, whether a viewport is locked to an actor, whether a
 * movie capture runs, and where the viewport camera is. FindGameOrPlayInEditorWorld walks the
 * engine's world contexts, and GetWorld falls back on the editor level library only when that walk
 * finds nothing. Starting and stopping check the current session first, so a second start or a
 * stop without a session only logs a warning.
 */
#include "NorvoVirtualProductionEditorModule.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorLevelLibrary.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineGlobals.h"
#include "Kismet2/DebuggerCommands.h"
#include "LevelEditorViewport.h"
#include "MovieSceneCaptureDialogModule.h"
#include "NorvoEditorWorld.h"

// Play in the editor, the world the runtime should work in, and the editor state the runtime follows.

UWorld* FindGameOrPlayInEditorWorld()
{
	UWorld* Found = nullptr;
	if (!GEngine)
	{
		return nullptr;
	}
	// Each game context overwrites Found, so the last one wins; a PIE context ends the walk at the
	// first one that has a world, and only in the editor. Examples: [Game A, Game B] gives B,
	// [Game A, PIE P] gives P, [PIE P, Game A] gives P. A PIE context without a world sets Found
	// back to null and the walk goes on.
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (Context.WorldType == EWorldType::Game)
		{
			// A later game world wins: keep walking.
			Found = Context.World();
		}
		else if (Context.WorldType == EWorldType::PIE && GIsEditor)
		{
			Found = Context.World();
			if (Found)
			{
				break;
			}
		}
	}
	return Found;
}

void FNorvoVirtualProductionEditorModule::PlayInEditor()
{
	// A set PlayWorld means a session exists, so no second one is started.
	if (GEditor && GEditor->PlayWorld)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("A PIE session already running"));
		return;
	}
	FPlayWorldCommandCallbacks::StartPlayFromHere();
}

void FNorvoVirtualProductionEditorModule::StopPlayInEditor()
{
	if (!FPlayWorldCommandCallbacks::HasPlayWorld())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Warning, TEXT("There is no PIE session to stop"));
		return;
	}
	// This only requests the end; the session can still exist right after the call returns.
	GEditor->RequestEndPlayMap();
}

bool FNorvoVirtualProductionEditorModule::IsPlayInEditor()
{
	// False without an editor engine; otherwise true with a play world or while the play-in-editor
	// world flag is set.
	return GEditor && (GEditor->PlayWorld != nullptr || GIsPlayInEditorWorld);
}

UWorld* FNorvoVirtualProductionEditorModule::GetWorld()
{
	if (UWorld* World = FindGameOrPlayInEditorWorld())
	{
		return World;
	}
	// A virtual call: an override of the play-in-editor question counts here too.
	return IsPlayInEditor() ? UEditorLevelLibrary::GetGameWorld() : UEditorLevelLibrary::GetEditorWorld();
}

bool FNorvoVirtualProductionEditorModule::IsViewportLockedToActor(const FName& ActorName)
{
	if (!GEditor)
	{
		return false;
	}
	for (const FLevelEditorViewportClient* Client : GEditor->GetLevelViewportClients())
	{
		if (!Client)
		{
			continue;
		}
		// The first viewport with any actor lock decides: if it locks another actor the answer is
		// false, even when a later viewport locks ActorName.
		if (const AActor* Locked = Client->GetActiveActorLock().Get())
		{
			return Locked->GetFName() == ActorName;
		}
	}
	return false;
}

bool FNorvoVirtualProductionEditorModule::IsMovieCaptureActive()
{
	// The capture dialog module is loaded on demand; a capture counts as active while its current
	// capture pointer is valid.
	IMovieSceneCaptureDialogModule& Captures = FModuleManager::LoadModuleChecked<IMovieSceneCaptureDialogModule>("MovieSceneCaptureDialog");
	return Captures.GetCurrentCapture().IsValid();
}

bool FNorvoVirtualProductionEditorModule::GetViewportCameraInfo(FVector& OutLocation, FRotator& OutRotation)
{
	return UEditorLevelLibrary::GetLevelViewportCameraInfo(OutLocation, OutRotation);
}
