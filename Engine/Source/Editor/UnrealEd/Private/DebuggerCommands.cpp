#include "Kismet2/DebuggerCommands.h"
#include "Editor.h"
#include "UnrealEdLog.h"

void FPlayWorldCommandCallbacks::StartPlayFromHere()
{
	if (!GEditor)
	{
		UE_LOG(LogPlayLevel, Warning, TEXT("Play from here: there is no editor."));
		return;
	}
	// The editor's viewport camera is where play starts; the stand-in has no viewport, so the map's start is used.
	FRequestPlaySessionParams Params;
	GEditor->RequestPlaySession(Params);
}

void FPlayWorldCommandCallbacks::RepeatLastPlay_Clicked()
{
	StartPlayFromHere();
}

bool FPlayWorldCommandCallbacks::HasPlayWorld()
{
	return GEditor && GEditor->PlayWorld != nullptr;
}

bool FPlayWorldCommandCallbacks::HasPlayWorldAndPaused()
{
	return HasPlayWorld() && GEditor->PlayWorld->IsPaused();
}

bool FPlayWorldCommandCallbacks::HasPlayWorldAndRunning()
{
	return HasPlayWorld() && !GEditor->PlayWorld->IsPaused();
}

bool FPlayWorldCommandCallbacks::IsInPIE()
{
	return HasPlayWorld() && !GEditor->bIsSimulatingInEditor;
}

bool FPlayWorldCommandCallbacks::IsInSIE()
{
	return HasPlayWorld() && GEditor->bIsSimulatingInEditor;
}
