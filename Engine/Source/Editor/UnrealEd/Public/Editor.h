#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"
#include "UnrealEdMisc.h"

class UWorld;

/** What a map change was (FEditorDelegates::MapChange). */
namespace MapChangeEventFlags
{
	typedef uint32 Type;

	const Type Default = 0;
	/** A map was loaded or made. */
	const Type NewMap = 1 << 0;
	/** The map's geometry was rebuilt. */
	const Type MapRebuild = 1 << 1;
	/** The world was torn down. */
	const Type WorldTornDown = 1 << 2;
}

/** The editor's events. */
struct UNREALED_API FEditorDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnPIEEvent, const bool /*bIsSimulating*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnMapChanged, uint32 /*MapChangeFlags*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMapOpened, const FString& /*Filename*/, bool /*bAsTemplate*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPreSaveWorld, uint32 /*SaveFlags*/, UWorld* /*World*/);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnPostSaveWorld, uint32 /*SaveFlags*/, UWorld* /*World*/, bool /*bSuccess*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnEditorInitialized, double /*TimeToInitializeEditor*/);

	/** A play session was asked for and is about to start. */
	static FOnPIEEvent PreBeginPIE;
	/** A play session begins, before its world is made. */
	static FOnPIEEvent BeginPIE;
	/** A play session has fully started: its world plays. */
	static FOnPIEEvent PostPIEStarted;
	/** A play session is ending, before anything else happens. */
	static FOnPIEEvent PrePIEEnded;
	/** A play session is ending: its actors have ended play, the play world still exists. */
	static FOnPIEEvent EndPIE;
	/** A play session has ended and its world is gone. */
	static FOnPIEEvent ShutdownPIE;

	/** The editor's map changed (MapChangeEventFlags). */
	static FOnMapChanged MapChange;
	/** A map file was opened. */
	static FOnMapOpened OnMapOpened;
	static FOnPreSaveWorld PreSaveWorld;
	static FOnPostSaveWorld PostSaveWorld;
	/** The editor finished starting (its startup map is open). */
	static FOnEditorInitialized OnEditorInitialized;
};

class AActor;

namespace EditorUtilities
{
	/** The copy of an editor actor in the running play session's world; null without a session or a copy. */
	UNREALED_API AActor* GetSimWorldCounterpartActor(AActor* Actor);
	/** The editor actor a play session's actor was copied from; null for an actor of no play session or without one. */
	UNREALED_API AActor* GetEditorWorldCounterpartActor(AActor* Actor);
}
