#pragma once

#include "CoreMinimal.h"

/** What happened to the editor's map (FLevelEditorModule::OnMapChanged). */
enum class EMapChangeType : uint8
{
	/** A map was just loaded. */
	LoadMap,
	/** A map is about to be saved. */
	SaveMap,
	/** A new, blank map was made. */
	NewMap,
	/** The world is about to be torn down. */
	TearDownWorld
};

/** The change's name ("LoadMap", "SaveMap", ...), as the level editor logs it. */
UNREALED_API const TCHAR* LexToString(EMapChangeType Type);

class UWorld;

/**
 * How the editor tells the level editor of map changes: the level editor's module sets the handler while it is loaded
 * and clears it when it shuts down. The editor's library cannot name the level editor's module type (whose library
 * links the editor's, not the other way round): a cast to it would use type information the editor's library never
 * loads.
 */
STANDIN_TEST_HOOK UNREALED_API void StandInSetLevelEditorMapChangedHandler(TFunction<void(UWorld*, EMapChangeType)> Handler);
