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
